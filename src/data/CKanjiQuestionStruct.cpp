#include "data/CKanjiQuestionStruct.h"

CKanjiQuestionStruct::CKanjiQuestionStruct() = default;
