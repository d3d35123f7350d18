#include "workbench/DocForm.h"
#include "workbench/Shared.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(DocForm, ActiveChildBecomesNoneWhenTheWindowIsFreed) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name};
  QApplication app(argc, argv);
  auto* form = new TDocForm(TagTextEditor);
  form->FormActivate();
  EXPECT_EQ(ActiveChild.data(), form);
  delete form;
  EXPECT_TRUE(ActiveChild.isNull());
}
