#pragma once

// The kinds of test and of challenge, as the menus store them under "TestMode" and "ChallengeMode" and as the
// runs read them back. The stored values are these numbers.
enum TestKind : int {
    TestKindYomi = 1,     // reading: the kanji that belongs in the sentence's box
    TestKindBushu = 2,    // radical
    TestKindKakusuu = 3,  // stroke count
};

enum ChallengeKind : int {
    ChallengeKindYomi = 1,     // reading, nine kanji to choose from
    ChallengeKindKakusuu = 2,  // stroke count, four counts to choose from
};
