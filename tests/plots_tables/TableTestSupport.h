#pragma once
// What the table window and dialog tests share: a stand-in main window whose MDI area is shown,
// the scripted interaction, and a table window made as the program makes one.
#include "../workbench/DocTestSupport.h"
#include "TableValues.h"

#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Table.h"
#include "plots_tables/Table_Grid.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_File.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qor;

class TableTest : public ::testing::Test {
protected:
  void SetUp() override {
    main.area.resize(900, 700);
    main.area.show();
  }
  void TearDown() override { delete CurrentTable.data(); }
  // The table the main window would hold as its current one.
  QPointer<TTableForm> CurrentTable;
  // A table of `runs` runs with one column per name, shown in the MDI area; run r of column k
  // (from 0) holds values[r - 1][k] where given.
  TTableForm* make(int runs, const std::vector<std::string>& names,
                   const std::vector<std::vector<long double>>& values = {}) {
    auto* table = new TTableForm(runs, static_cast<int>(names.size()));
    TTableColumnList columns = NewTableColumns(names, runs);
    for (std::size_t r = 0; r < values.size(); ++r)
      for (std::size_t k = 0; k < values[r].size(); ++k)
        columns[k].Values[r + 1] = values[r][k];
    table->ChangeTable({.Columns = std::move(columns)});
    CurrentTable = table;
    main.AddDocument(table);
    table->show();
    return table;
  }
  // A table window made as the workbench makes one for a table file: filled from the file, then
  // taken into the MDI area.
  TTableForm* readTable(const std::string& file) {
    auto* table = new TTableForm(5, 3);
    EXPECT_TRUE(table->ReadTable(file)) << file;
    CurrentTable = table;
    main.AddDocument(table);
    return table;
  }
  // A table file of one column A and one run that names its deck so.
  void writeOneRunTable(const std::string& file, const std::string& deckName) const {
    TTableFileImage image;
    image.DeckFileName = deckName;
    image.ColCount = 2;
    image.RowCount = 2;
    image.Columns = NewTableColumns({"A"}, 1);
    EXPECT_TRUE(replaceFileAtomically(file, EncodeTableFile(image)));
  }
  std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  std::string deck(const std::string& name, const std::string& text) const {
    const std::string p = path(name);
    EXPECT_TRUE(replaceFileAtomically(p, text));
    return p;
  }

  FakeMainWindow main;
  ScriptedInteraction ui;
  QTemporaryDir dir;
};
