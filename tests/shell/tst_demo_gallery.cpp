// The gallery against the demo backend: a manager opens it from the home screen, opens a product's
// document (the desktop's opener faked, the document fetched as the desktop would), adds a product
// under a new category, changes its picture and deletes it again.
#include "demo_replies.h"
#include "demo_session.h"
#include "scripted_file_picker.h"
#include "test_await.h"

#include "control/gallery/gallery_insert_con.h"
#include "control/gallery/gallery_item_con.h"
#include "control/gallery/gallery_update_con.h"
#include "control/gallery/gallery_view_con.h"
#include "model/design/survey_design_list.h"
#include "view/homepage/homepages.h"

#include "engine/plugin_channels.h"
#include "platform/feedback/feedback.h"
#include "platform/net/http_gateway.h"
#include "platform/widgets/network_image.h"
#include "platform/widgets/searchable_dropdown.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testing_support;

namespace {
// A signed-in manager's session with the file picker and the URL launcher replaced. The launcher's
// handler captures `this`, so a tour has to stay where it was built and must not be copied or
// moved. The QTest macros leave the function they stand in with a plain return, which is why the
// helpers that use them return void and those that give a result do without them.
struct GalleryTour : DemoSession {
  GalleryTour() : DemoSession(QStringLiteral("manager@zorv.demo")), picker(app->host().channels()) {
    // Each method gets a positive answer, but only "launch" adds its URL to the list, so other
    // calls on this channel do not disturb the count.
    app->testEngine().channels().setHandler(
        engine::plugin_channels::kUrlLauncher,
        [this](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
          if (method == QLatin1String("launch")) launched << QUrl(arguments.toMap().value("url").toString());
          reply.success(true);
        });
  }
  ScriptedFilePicker picker;
  QTemporaryDir folder;
  QList<QUrl> launched;

  QWidget* page() const { return router().currentPage(); }
  template <class T = QWidget>
  T* find(const QString& name) const {
    // Without a page the answer is null. With the default type any widget of that object name
    // matches.
    return page() ? page()->findChild<T*>(name) : nullptr;
  }
  // The home screen's "Gallery" tile, in place of the whole stack.
  void openGallery() {
    // The stack has to be exactly the home page before the tile can be clicked. An open dialog is
    // an entry in the stack too, so callers close their dialogs first.
    QTRY_COMPARE(router().stackNames(), QStringList{"/home"});
    CategoryTile* gallery = nullptr;
    QTRY_VERIFY(page()->findChild<HomePages*>());
    for (CategoryTile* tile : page()->findChild<HomePages*>()->dashboardTiles())
      if (tile->title() == QLatin1String("Gallery")) gallery = tile;
    QVERIFY(gallery);
    QTest::mouseClick(gallery->card(), Qt::LeftButton);
    QTRY_COMPARE(router().stackNames(), QStringList{"/gallerybycategories"});
    QTRY_VERIFY(controller<GalleryViewCon>() && !controller<GalleryViewCon>()->loading);
  }
  // The gallery, then the category shown as `category`.
  void openCategory(const QString& category) {
    openGallery();
    auto* list = find<SurveyDesignList>("surveyDesignList");
    // Rows are tapped by position, so the label is first turned into an index. It stays -1 when no
    // label matches, and the failure then names the category.
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
      if (list->labelAt(i) == category) row = i;
    QVERIFY2(row >= 0, qPrintable(category + " is not listed"));
    list->tapRow(row);
    QTRY_VERIFY(controller<GalleryItemCon>() && !controller<GalleryItemCon>()->loading);
  }
  // Finds a card by the exact text it shows, or gives null when the page has no such product.
  QWidget* cardNamed(const QString& name) const {
    for (QWidget* card : page()->findChildren<QWidget*>("galleryCard"))
      if (card->findChild<QLabel*>("galleryName")->text() == name) return card;
    return nullptr;
  }
  // Goes through the application's own gateway. Each status other than 200 becomes an empty array,
  // which the tests also use to tell that a file is no longer served.
  QByteArray fetch(const QUrl& url) const {
    const platform::HttpReply reply = await(app->host().gateway().get(url));
    return reply.status == 200 ? reply.body : QByteArray();
  }
  // Writes a real file and hands its path to the scripted picker, so it has to be called before
  // the upload that asks for a file. Failing to write is a broken set-up rather than a failed
  // check, hence qFatal, which ends the whole run.
  void willPick(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    // Closing flushes the buffered bytes, so the application reads the complete file.
    file.close();
    picker.pick(path);
  }
};
}  // namespace

class TestDemoGallery : public QObject {
  Q_OBJECT
 private slots:
  void aDocumentOpensFromItsCategory();
  void aProductIsAddedChangedAndDeleted();
};

void TestDemoGallery::aDocumentOpensFromItsCategory() {
  GalleryTour tour;
  tour.openCategory(QStringLiteral("Antibiotics"));
  QWidget* card = tour.cardNamed(QStringLiteral("فيلوكس"));
  QVERIFY(card);
  QTest::mouseClick(card->findChild<QPushButton*>("galleryOpenButton"), Qt::LeftButton);
  // The click only starts the opening, so the test waits for the recorded URL and then fetches it
  // itself.
  QTRY_COMPARE(tour.launched.size(), 1);
  QVERIFY(tour.fetch(tour.launched.first()).startsWith("%PDF-"));
  auto* picture = card->findChild<platform::NetworkImage*>("galleryPicture");
  // The picture loads on its own after the card is shown, so its state is waited for too.
  QTRY_COMPARE(picture->state(), platform::NetworkImage::State::Ready);
}

void TestDemoGallery::aProductIsAddedChangedAndDeleted() {
  GalleryTour tour;
  tour.openCategory(QStringLiteral("Antibiotics"));
  QTest::mouseClick(tour.find("floatingButtonDesign"), Qt::LeftButton);
  QTRY_VERIFY(tour.controller<GalleryInsertCon>());
  GalleryInsertCon* form = tour.controller<GalleryInsertCon>();
  form->name.setText(QStringLiteral("Trial summary"));
  form->sci.setText(QStringLiteral("Levofloxacin 750 mg"));
  QVERIFY(chooseInDropdown(tour.find<platform::SearchableDropdownBase>("galleryCategoryMenu"), "Studies"));
  form->description.setText(QStringLiteral("The results of the year's trial."));
  // Each upload gets its pick just before it runs: the PDF goes to uploadFuc(), then the PNG to
  // uploadImage(). Swapping them would attach the files the wrong way round.
  tour.willPick(QStringLiteral("trial.pdf"), demo::samplePdf("Trial"));
  await(form->uploadFuc());
  tour.willPick(QStringLiteral("trial.png"), demo::plainPicture(0x336699));
  await(form->uploadImage());
  await(form->insertFunction());
  // Only the bottom of the stack is compared, because the success dialog may already lie on top of
  // the home page.
  QCOMPARE(tour.router().stackNames().first(), QStringLiteral("/home"));
  QTRY_VERIFY(tour.probe->dialogTitles().contains(QStringLiteral("Success")));
  tour.router().closeAllDialogs();

  // The new category lists the product, its files served where the client reads them.
  tour.openCategory(QStringLiteral("Studies"));
  QWidget* card = tour.cardNamed(QStringLiteral("Trial summary"));
  QVERIFY(card);
  QCOMPARE(card->findChild<QLabel*>("galleryBy")->text(),
           QStringLiteral("Added By: ") + tour.user("manager@zorv.demo")->name);
  // The row is kept as a copy, so that the file names from before the change can be compared with
  // those after it.
  const QJsonObject row = tour.controller<GalleryItemCon>()->rows.last();
  const QUrl image = tour.controller<GalleryItemCon>()->uploadedFile(row.value("gallery_image").toString());
  // Compared byte for byte with a picture made from the same value, so the upload must have been
  // stored unchanged.
  QCOMPARE(tour.fetch(image), demo::plainPicture(0x336699));

  // A new picture takes the old one's place; the document stays.
  QTest::mouseClick(card->findChild<QPushButton*>("galleryUpdateButton"), Qt::LeftButton);
  QTRY_VERIFY(tour.controller<GalleryUpdateCon>());
  GalleryUpdateCon* update = tour.controller<GalleryUpdateCon>();
  // These bytes are plain text, not a real picture, which is enough here because the check below
  // compares bytes.
  tour.willPick(QStringLiteral("trial 2.jpg"), QByteArray("JPEG picture"));
  await(update->uploadImage());
  await(update->insertFunctionCondition());
  QTRY_VERIFY(tour.probe->dialogTitles().contains(QStringLiteral("The file has been updating")));
  tour.router().closeAllDialogs();
  tour.openCategory(QStringLiteral("Studies"));
  const QJsonObject changed = tour.controller<GalleryItemCon>()->rows.last();
  // The stored names tell the two files apart: the document keeps its name, while the picture gets
  // a new one and with it a new URL.
  QCOMPARE(changed.value("gallery_file"), row.value("gallery_file"));
  QVERIFY(changed.value("gallery_image") != row.value("gallery_image"));
  QCOMPARE(
      tour.fetch(tour.controller<GalleryItemCon>()->uploadedFile(changed.value("gallery_image").toString())),
      QByteArray("JPEG picture"));
  // `image` is still the URL of the first picture. An empty result means that it is no longer
  // served, so the replacement did not leave the old file behind.
  QCOMPARE(tour.fetch(image), QByteArray());

  // Deleted, the category goes from the list with its only product.
  tour.app->host().feedback().answerNext(0);
  // The answer to the delete question is queued before the click, because the question comes up
  // while the click is being handled. Here 0 is the answer that lets the deletion go ahead.
  QTest::mouseClick(
      tour.cardNamed(QStringLiteral("Trial summary"))->findChild<QPushButton*>("galleryDeleteButton"),
      Qt::LeftButton);
  QTRY_VERIFY(tour.probe->dialogTitles().contains(QStringLiteral("Success")));
  tour.router().closeAllDialogs();
  // Stops at the list of categories: openCategory() would fail, since the category it looks for
  // should be gone.
  tour.openGallery();
  auto* list = tour.find<SurveyDesignList>("surveyDesignList");
  for (int i = 0; i < list->count(); ++i) QVERIFY(list->labelAt(i) != QLatin1String("Studies"));
}

QTEST_MAIN(TestDemoGallery)
#include "tst_demo_gallery.moc"
