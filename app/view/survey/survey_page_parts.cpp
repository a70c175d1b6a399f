/*
 * Supplies widgets for the survey pages: the button that leads to the form for a new doctor, the
 * region search field and a list of tappable texts. In the list, a mouse click and the keyboard
 * end in the same callback, which receives the row number. The row highlight follows the current
 * row while the list has the focus and is cleared when it leaves.
 */
#include "view/survey/survey_page_parts.h"

#include "control/survey/region_list_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"

#include "platform/widgets/item_list.h"

#include <QKeyEvent>

QPushButton* addDoctorButton(AppHost& host) {
  QPushButton* button = CustomFloatingButton(host, {}, QStringLiteral("/surveyinsertview"),
                                             QStringLiteral("Add new Doctor"), AppIcons::kAdd);
  button->setObjectName(QStringLiteral("addDoctorButton"));
  return button;
}

QWidget* regionSearchField(RegionListCon* controller) {
  CustomTextFormField::Options options;
  options.label = QStringLiteral("Search");
  options.prefixIcon = AppIcons::kSearch;
  options.maxLines = 1;
  options.objectName = QStringLiteral("regionSearch");
  // Guards the later calls made while typing. The controller must not be null on entry, though,
  // because the address of its searchController is taken below.
  QPointer<RegionListCon> guard(controller);
  options.onChanged = [guard](const QString& text) {
    if (guard) guard->filterData(text);
  };
  return new CustomTextFormField(&controller->searchController, options);
}

namespace {
// Enter on the current row taps it, as a click does.
class TapList : public platform::ItemListView {
 public:
  // The base gets the model first, since the constructor's body connects to the selection model,
  // which a view has only once a model is set. onTap is called unchecked, so it must not be empty.
  TapList(platform::ItemListModel* model, std::function<void(int)> onTap)
      : platform::ItemListView(model), m_onTap(std::move(onTap)) {
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { m_onTap(index.row()); });
    // The keyboard's row shows while the list has the focus.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
      if (hasFocus()) highlightRow(now.row());
    });
    QColor highlight = palette().color(QPalette::Highlight);
    // 120 of 255 is a little under half opaque, so the row stays readable under the highlight.
    highlight.setAlpha(120);
    setColors(palette().color(QPalette::Text), highlight);
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    platform::ItemListView::focusInEvent(event);
    // With no current row the index is invalid and its row is -1, the same value that clears the
    // highlight on losing the focus.
    highlightRow(currentIndex().row());
  }
  void focusOutEvent(QFocusEvent* event) override {
    platform::ItemListView::focusOutEvent(event);
    highlightRow(-1);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    // Without a current row the key goes to the base class, like the keys not handled here.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
      m_onTap(currentIndex().row());
      return;
    }
    platform::ItemListView::keyPressEvent(event);
  }

 private:
  std::function<void(int)> m_onTap;
};
}  // namespace

QWidget* surveyDesignList(const QStringList& texts, std::function<void(int row)> onTap,
                          const QString& objectName) {
  auto* model = new platform::ItemListModel;
  QVariantList items;
  for (const QString& text : texts) items << text;
  model->setList(items, {});
  auto* list = new TapList(model, std::move(onTap));
  // The model has to exist before the list; making it the list's child afterwards ties its
  // lifetime to the list.
  model->setParent(list);
  list->setObjectName(objectName);
  list->setFocusPolicy(Qt::StrongFocus);
  list->setRowView([](const QVariant& item, bool) { return SurveyDesign(item.toString(), {}); });
  // Lets Enter work as soon as the list has the focus, before an arrow key is pressed. An empty
  // list has no row to choose.
  if (!texts.isEmpty()) list->setCurrentIndex(model->index(0, 0));
  return list;
}
