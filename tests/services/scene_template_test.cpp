#include "ServiceTestSupport.h"

#include "services/CCommonDialgoBox.h"

#include <gtest/gtest.h>

namespace {

struct SceneTemplateTest : service_tests::ServiceTest {};

} // namespace

TEST_F(SceneTemplateTest, AScenePlacesTemplatesWithItsOwnAttributesOnTop) {
    ASSERT_TRUE(harness.loadScene("Placements"));
    engine::GameObject* dialog = harness.find("RenamedDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->localPosition().y, 100.0f);
    EXPECT_EQ(dialog->localScale().x, 0.0f) << "the template's own scale stays";
    ASSERT_EQ(dialog->childCount(), 2u);
    EXPECT_EQ(dialog->child(0)->name(), "DialogPanel");
    EXPECT_EQ(dialog->child(1)->name(), "ExtraChild");
    EXPECT_NE(dialog->getComponent<CCommonDialgoBox>(), nullptr);

    engine::GameObject* lonely = harness.find("Lonely");
    ASSERT_NE(lonely, nullptr);
    EXPECT_TRUE(lonely->components().empty());
    EXPECT_TRUE(harness.log().contains("Prefabs/NoSuchTemplate"));

    ASSERT_NE(harness.find("Loop"), nullptr);  // placed to a bounded depth
    EXPECT_LT(service_tests::ServiceTest::countObjects("Loop"), 12);
}
