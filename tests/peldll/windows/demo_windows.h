#pragma once
// The example every later window follows: a record window, a tabbed record
// window and a list window over the clients table of the tests, each with
// nothing but its controls, its bindings and its own handlers.
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "peldll/windows/browse_data.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/tab_data_window.h"
#include "quillet/quillet_edit.h"

namespace demo {

// A record window: three bound controls and a Save button.
class CLIENTFORM : public peldll::PelDataWindow {
 public:
  CLIENTFORM(QObject* owner, peldll::WindowRecord clients, const runtime::Array& extra = {})
      : PelDataWindow(owner, std::move(clients), extra) {
    setWindowTitle("Client Details");
    auto* form = new QFormLayout(this);
    name = new QLineEdit(this);
    amount = new quil::quillet(this);
    amount->SetFieldSpec({"AMOUNT", 'N', 10, 2}, "9,999,999.99");
    active = new QCheckBox("Active", this);
    save = new peldll::ButtonSave(this);
    form->addRow("Name", name);
    form->addRow("Amount", amount);
    form->addRow(active);
    form->addRow(save);
    Bind(name, "NAME");
    Bind(amount, "AMOUNT");
    Bind(active, "ACTIVE");
    connect(save, &QPushButton::clicked, this, [this] { SaveRecord(); });
    PostInit({save});
  }
  QLineEdit* name;
  quil::quillet* amount;
  QCheckBox* active;
  peldll::ButtonSave* save;
};

// A page of the tabbed window: one bound edit; it records when it saves.
class CLIENTPAGE : public peldll::PelDataWindow {
 public:
  CLIENTPAGE(peldll::PageOf page, const std::string& field, std::vector<int>* saves, int id)
      : PelDataWindow(page), saves_(saves), id_(id) {
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    layout->addWidget(edit);
    Bind(edit, field);
    PostInit();
  }
  bool SaveData(xbase::DataServer& server) override {
    if (saves_) saves_->push_back(id_);
    return PelDataWindow::SaveData(server);
  }
  QLineEdit* edit;

 private:
  std::vector<int>* saves_;
  int id_;
};

// A tabbed record window: the tab table and the pages.
class CLIENTDETAILS : public peldll::TabDataWindow {
 public:
  CLIENTDETAILS(QObject* owner, peldll::WindowRecord clients, const runtime::Array& extra = {},
                peldll::BBROWSERCOLORBASE* caller = nullptr)
      : TabDataWindow(owner, std::move(clients), extra, caller) {
    setWindowTitle("Client Details");
    SetATab({{"Name", 1, "CLIENTNAME", true, {11}},
             {"Region", 2, "CLIENTREGION", true, {12}},
             {"History", 3, "CLIENTHISTORY", false, {13}}},
            true);
    AddDummies();
    PostInit();
  }
  std::vector<int> saves;
  std::vector<int> made;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& e) override {
    made.push_back(e.id);
    const std::string field = e.id == 1 ? "NAME" : e.id == 2 ? "REGION" : "JOINED";
    return new CLIENTPAGE(peldll::PageOf(this), field, &saves, e.id);
  }
};

// A list window: its grid's columns, search fields and menu codes, and the
// record window it opens.
class CLIENTLIST : public peldll::BrowseData {
 public:
  CLIENTLIST(QObject* owner, xbase::DataServer* clients) : BrowseData(owner, clients) {
    setWindowTitle("Clients");
    oGrid->use(clients, {"NAME", "AMOUNT", "REGION", "ACTIVE"});
    oGrid->getColumn("NAME")->setCaption("Name");
    oGrid->getColumn("AMOUNT")->setCaption("Amount");
    oGrid->getColumn("AMOUNT")->setPicture("999,999.99");
    oGrid->getColumn("REGION")->setCaption("Region");
    oGrid->SetColorCondition({grid::ColorCondition::FromText(*clients, "ACTIVE", QColor(0, 0, 238))});
    oGrid->SetWindow({{"NAME", 0, 1, "NAME"}, {"AMOUNT", 0, 2, "AMOUNT"}}, {}, 0);
    setAMenu({4, 989});
  }
  void ViewForm() override { ++opened; }
  int opened = 0;
};

}  // namespace demo
