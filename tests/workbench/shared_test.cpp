/*
 * Checks that activating a document form makes it the active child, and deleting it clears that.
 */
#include "workbench/DocForm.h"
#include "workbench/Shared.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(DocForm, ActiveChildBecomesNoneWhenTheWindowIsFreed) {
  auto* form = new TDocForm(TagTextEditor);
  form->FormActivate();
  EXPECT_EQ(ActiveChild.data(), form);
  delete form;
  EXPECT_TRUE(ActiveChild.isNull());
}
