/*
 * Tests a picture cache that keeps downloads on disk and in memory, and the widgets that show its
 * pictures, against a scripted HTTP server. The cache tests build a CacheRig, await load() and
 * then compare the server's request count, the files in the folder and the cache's own totals; a
 * request count that stays put is the proof that a picture came from the cache. The view tests
 * build an application fixture pointed at the same kind of server, poll a view's state until the
 * picture arrives or fails, and sample pixels of the painted result. Their cache folder on disk is
 * shared by the whole program, so it is emptied before each run of a test function. Several
 * functions are driven by rows from a partner whose name ends in _data.
 */
#include "app_fixture.h"
#include "fake_backend.h"
#include "test_await.h"
#include "test_paths.h"

#include "model/design/customimage.h"
#include "model/design/customimagecircular.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"

#include "platform/net/http_gateway.h"
#include "platform/net/image_cache.h"
#include "platform/state/registry.h"
#include "platform/widgets/network_image.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace testing_support;
using platform::ImageCache;
using platform::ImageCacheError;
using platform::ImageCacheOptions;
using platform::NetworkImage;

// Lets addColumn<PictureLayout> and QFETCH carry a layout through a test row. The macro has to
// stand at global scope, ahead of the first use of the type in a QVariant.
Q_DECLARE_METATYPE(platform::PictureLayout)

namespace {

// Prefix of both the scripted paths and the addresses built by CacheRig::url(). The two have to
// agree, or the backend would not find the scripted reply and count() would look at another path.
const QString kUploads = QStringLiteral("/API2/upload/image/");

// PNG is lossless, so tests that decode at full size can compare colours exactly instead of with
// near().
QByteArray encode(const QImage& image, const char* format = "PNG") {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage solid(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Vertical bands of the given colours, left to right, of equal width.
QImage bands(QSize size, const QList<QColor>& colours) {
  // A new QImage starts with undefined pixels and the band width is rounded down, so the width
  // must be a multiple of the number of colours. 300 wide with three colours gives bands of 100;
  // 100 wide with three would leave the last column unpainted.
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  const int width = size.width() / int(colours.size());
  for (int i = 0; i < colours.size(); ++i)
    painter.fillRect(QRect(i * width, 0, width, size.height()), colours[i]);
  return image;
}

// The normal good answer: status 200 with a picture type. A delay above zero holds the reply back,
// which gives a test time to look at what happens while a load is running.
ScriptedReply picture(const QByteArray& bytes, int delayMs = 0) { return {200, "image/png", bytes, delayMs}; }

// Works out on its own the file name the cache is expected to use: SHA-256 over the encoded
// address, as 64 lower-case hex digits. The digest covers the whole address, query included, and
// contains no character that could act as a path separator.
QString hashOf(const QUrl& url) {
  return QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex());
}

// Alpha is compared as well, so an unpainted pixel (alpha 0) is never near an opaque colour (alpha
// 255), whatever its red, green and blue. Use it where scaling or smoothing may shift a colour
// slightly.
bool near(QColor a, QColor b, int tolerance = 10) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The view as painted, over nothing: what it leaves unpainted stays transparent.
QImage rendered(QWidget* view) {
  // The image needs an alpha channel and a transparent start, and DrawWindowBackground is left out
  // of the render flags. With the window background drawn, the checks for alpha 0 would find its
  // colour instead.
  QImage image(view->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Turns the outcome of a load into text: empty means it succeeded. An error with an empty message
// gets a fixed text, so that it cannot be mistaken for success. Other exception types pass through
// to the caller.
QString failureOf(QCoro::Task<QImage> task) {
  try {
    await(std::move(task));
  } catch (const ImageCacheError& error) {
    return error.message().isEmpty() ? QStringLiteral("(empty message)") : error.message();
  }
  return {};
}

// Hidden files are included so that a leftover whose name starts with a dot is seen too, and the
// order by name gives lists that can be compared directly.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList pictureFilesIn(const QString& folder) {
  // Anchored at both ends: the index file does not match, and neither does a hash with a suffix
  // such as ".aB3dE9". An empty result therefore means no finished picture file, not an empty
  // folder.
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
  return filesIn(folder).filter(hex);
}

// The group and other bits together. A mode is private to its owner when its overlap with this set
// is empty.
QFileDevice::Permissions othersBits() {
  return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
         QFileDevice::WriteOther | QFileDevice::ExeOther;
}

// A cache over its own folder and manager, against the fake backend.
struct CacheRig {
  // The initialiser copies the parameter into the member of the same name. reopen() runs in the
  // body because it needs the folder, the manager and the options already built.
  explicit CacheRig(ImageCacheOptions options = {}) : options(options) { reopen(); }
  // Stands for a restart of the program: memory is lost, the folder stays. The old cache is
  // destroyed first so that two never have the folder open together. The options are read again
  // here, so a test can change rig.options before calling.
  void reopen() {
    cache.reset();
    cache = std::make_unique<ImageCache>(folder(), &manager, options);
  }
  // One level below the temporary folder, which leaves room for files beside the cache, such as
  // local.png, and lets a test notice a file written outside it.
  QString folder() const { return dir.filePath(QStringLiteral("images")); }
  // Joins the text as it is, without the gateway's handling of file names, so dot segments and
  // queries in the name become part of the address.
  QUrl url(const QString& name) const { return QUrl(backend.baseUrl().toString() + kUploads + name); }
  QString fileOf(const QUrl& address) const { return QDir(folder()).filePath(hashOf(address)); }

  FakeBackend backend;
  QTemporaryDir dir;
  QNetworkAccessManager manager;
  ImageCacheOptions options;
  // Declared last so that it is destroyed first: it holds a pointer to the manager and works in
  // the temporary folder, and both must outlive it. It is null between a reset() and the next
  // reopen().
  std::unique_ptr<ImageCache> cache;
};

// Height comes before width, as in the constructors of both views and unlike QSize: 100, 160 makes
// a view whose size() is QSize(160, 100).
std::unique_ptr<NetworkImage> makeView(AppHost& host, const QUrl& url, bool circular, int height, int width) {
  if (circular) return std::make_unique<CustomeImageCircular>(host, url, height, width);
  return std::make_unique<CustomeImage>(host, url, height, width);
}

// Points the application's base address at the fake backend, so addresses built by its gateway
// lead there. Tests declare the backend before the fixture, which also means that it is still
// there while the fixture is taken down.
AppFixture::Options fixtureFor(const FakeBackend& backend) {
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  return options;
}

// Worked out on every call and not kept in a constant, because the location depends on the test
// mode and the application name that initTestCase() sets.
QString appCacheFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
      .filePath(QStringLiteral("images"));
}

}  // namespace

// QTest runs the private slots in the order declared. A slot ending in _data is run first to fill
// the table for its partner, which then runs once for each row, with init() before each of those
// runs.
class TestNetworkImage : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();

  // The cache on its own.
  void hitNeedsNoRequest();
  void concurrentLoadsShareOneDownload();
  void failuresAreNotCached_data();
  void failuresAreNotCached();
  void filesAreNamedByHash_data();
  void filesAreNamedByHash();
  void ownerOnlyPermissions();
  void evictsLeastRecentlyUsed();
  void pictureOverTheBoundIsNotKept();
  void refusesOtherSchemes_data();
  void refusesOtherSchemes();
  void decodesNoMoreThanNeeded_data();
  void decodesNoMoreThanNeeded();
  void largePhotoDecodes();
  void damagedEntriesAreFetchedAgain_data();
  void damagedEntriesAreFetchedAgain();
  void leftoversAreSwept();
  void silentServerHitsTheLimit();
  void cacheClosedDuringDownload();
  void shownPicturesAreKeptByAddressAndLayout_data();
  void shownPicturesAreKeptByAddressAndLayout();

  // The views.
  void customImageShownFromCache();
  void viewsAtOnceShareOneRequest();
  void loadingShowsWaitingIndicator_data();
  void loadingShowsWaitingIndicator();
  void failureShowsPlaceholder_data();
  void failureShowsPlaceholder();
  void circularClipsToOval_data();
  void circularClipsToOval();
  void viewDestroyedDuringLoad();
  void aViewBuiltAgainPaintsAtOnce_data();
  void aViewBuiltAgainPaintsAtOnce();
  void aResizedViewIsLaidOutAgain();
  void kitPicturesLoad();
  void pictures();
};

void TestNetworkImage::initTestCase() {
  // Moves the standard locations to separate test folders, so the removals in init() and
  // cleanupTestCase() do not reach the user's real cache. It has to come before anything asks for
  // a location.
  QStandardPaths::setTestModeEnabled(true);
  // The application's cache folder follows the program's name: one of its own for this run, so that
  // two runs at once do not share it.
  QCoreApplication::setApplicationName(
      QStringLiteral("tst_network_image-%1").arg(QCoreApplication::applicationPid()));
}

// Takes away the whole folder of this run, not just the images in it. Its name carries the process
// id, so each run would otherwise leave one more folder behind.
void TestNetworkImage::cleanupTestCase() {
  QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
}

// Runs before each data row too, so a picture cached by one row cannot answer the request that the
// next row expects to see.
void TestNetworkImage::init() {
  // The app's cache folder is shared by every fixture of this program; each test starts it empty.
  QDir(appCacheFolder()).removeRecursively();
}

// Follows one picture through its sources in turn: network, memory, then disk after a restart. The
// count stays at 1 from the first load to the end.
void TestNetworkImage::hitNeedsNoRequest() {
  CacheRig rig;
  const QByteArray bytes = encode(solid({30, 20}, Qt::red));
  rig.backend.script(kUploads + "a.png", picture(bytes));
  const QUrl url = rig.url("a.png");

  QCOMPARE(await(rig.cache->load(url)).pixelColor(5, 5), QColor(Qt::red));
  QCOMPARE(rig.backend.count(kUploads + "a.png"), 1);
  QCOMPARE(rig.backend.requests().last().method, QStringLiteral("GET"));
  // A null value means the header was not sent, which is stricter than an empty one: picture
  // requests carry no cookies.
  QVERIFY(rig.backend.requests().last().header("Cookie").isNull());
  QVERIFY(rig.cache->contains(url));
  // The total counts the bytes as downloaded, not the decoded pixels, which here would be 30 x 20
  // x 4 = 2400.
  QCOMPARE(rig.cache->totalBytes(), qint64(bytes.size()));

  QCOMPARE(await(rig.cache->load(url)).size(), QSize(30, 20));
  // cached() answers on the spot with an optional and needs no await; load() gives a task even
  // when the picture is already there.
  QCOMPARE(rig.cache->cached(url)->size(), QSize(30, 20));
  QCOMPARE(rig.backend.count(kUploads + "a.png"), 1);

  // A new cache over the same folder has nothing in memory: the disk serves it.
  rig.reopen();
  QVERIFY(!rig.cache->inMemory(url));
  QVERIFY(rig.cache->cached(url).has_value());
  // Started afresh once more so that load() has to take the disk path itself, without help from
  // the cached() call just made. The total read afterwards shows that the size of the entry was
  // remembered across both restarts.
  rig.reopen();
  QCOMPARE(await(rig.cache->load(url, {10, 10})).pixelColor(2, 2), QColor(Qt::red));
  QCOMPARE(rig.cache->totalBytes(), qint64(bytes.size()));
  QCOMPARE(rig.backend.count(kUploads + "a.png"), 1);
}

void TestNetworkImage::concurrentLoadsShareOneDownload() {
  CacheRig rig;
  // The 200 ms delay keeps the download running while the three loads below are started. Without
  // it they might not overlap, and the test would show less than it claims.
  rig.backend.script(kUploads + "b.png", picture(encode(solid({80, 40}, Qt::blue)), 200));
  const QUrl url = rig.url("b.png");
  // Tasks start at once; both are in flight before either is awaited.
  QCoro::Task<QImage> whole = rig.cache->load(url);
  // The box asks for less than the whole picture. At 80 x 40 the short side sets the scale, 20 /
  // 40, which gives 40 x 20, so loads that share a download still get their own decoded size.
  QCoro::Task<QImage> small = rig.cache->load(url, {20, 20});
  // Two at the size the download decodes for: both get the picture.
  QCoro::Task<QImage> wholeAgain = rig.cache->load(url);
  QCOMPARE(await(std::move(whole)).size(), QSize(80, 40));
  QCOMPARE(await(std::move(small)).size(), QSize(40, 20));
  QCOMPARE(await(std::move(wholeAgain)).size(), QSize(80, 40));
  QCOMPARE(rig.backend.count(kUploads + "b.png"), 1);
  // The short side is 40 already, so covering a 40 x 40 box takes the full 80 x 40. The count
  // below shows that this later load needs no new download.
  QCOMPARE(await(rig.cache->load(url, {40, 40})).size(), QSize(80, 40));
  QCOMPARE(rig.backend.count(kUploads + "b.png"), 1);
}

// The status rows carry a body that would decode, so only the status can be the cause of the
// refusal. The reason is a part of the message that the error must contain, and no row may leave
// it empty, since every text contains the empty one.
void TestNetworkImage::failuresAreNotCached_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("reason");
  const QByteArray png = encode(solid({16, 16}, Qt::green));
  QTest::newRow("not found") << 404 << png << "404";
  QTest::newRow("server error") << 500 << png << "500";
  QTest::newRow("created is not 200") << 201 << png << "201";
  // The reply still claims to be image/png, so the refusal has to come from looking at the bytes
  // and not at the type.
  QTest::newRow("html page") << 200 << QByteArray("<html><body>Not here</body></html>") << "not a picture";
  QTest::newRow("empty body") << 200 << QByteArray() << "no body";
  QTest::newRow("cut short") << 200 << png.left(png.size() / 2) << "not a picture";
  // Decodes fine (the decoder stops at its end marker) but is over the 4 KiB limit of this rig.
  QTest::newRow("over the limit") << 200 << png + QByteArray(5000, '\0') << "larger";
}

// A refused reply must leave nothing behind in memory, in the index or in the folder, and must not
// be remembered as a failure either: the next load asks the server again.
void TestNetworkImage::failuresAreNotCached() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, reason);
  ImageCacheOptions options;
  // Small enough that the 5000 bytes added in the last row break it on their own, while the plain
  // 16 x 16 PNG used for the final success stays well below.
  options.maxImageBytes = 4096;
  CacheRig rig(options);
  const QString path = kUploads + "c.png";
  rig.backend.script(path, {status, "image/png", body, 0});
  const QUrl url = rig.url("c.png");

  const QString failure = failureOf(rig.cache->load(url));
  // Also fails if the load succeeded, because failureOf() then gives an empty text, which contains
  // none of the reasons.
  QVERIFY2(failure.contains(reason), qPrintable(failure));
  QVERIFY(!rig.cache->contains(url));
  QVERIFY(!rig.cache->cached(url));
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList());
  QCOMPARE(rig.cache->totalBytes(), 0);

  // Tried again on the next load, which succeeds once the server answers properly.
  QVERIFY(!failureOf(rig.cache->load(url)).isEmpty());
  QCOMPARE(rig.backend.count(path), 2);
  // Scripting the same path again replaces the bad reply. The requests so far make two, the
  // refused load and its repeat, so the good one is the third.
  rig.backend.script(path, picture(encode(solid({16, 16}, Qt::green))));
  QCOMPARE(await(rig.cache->load(url)).pixelColor(1, 1), QColor(Qt::green));
  QCOMPARE(rig.backend.count(path), 3);
  QVERIFY(rig.cache->contains(url));
}

// Rows with viaGateway set pass the name to uploadedFile(), which builds the address from it; the
// others put it into the address unchanged, so its dots and question mark act as address syntax.
void TestNetworkImage::filesAreNamedByHash_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<bool>("viaGateway");
  QTest::newRow("plain name") << "photo.png" << true;
  QTest::newRow("climbing out, one segment") << "../../escape.png" << true;
  QTest::newRow("dot segments in the address") << "x/../../../escape.png" << false;
  QTest::newRow("name in the query") << "p.php?name=../escape.png" << false;
}

// Whatever the server-side name looks like, the file on disk must be called by the hash alone and
// must lie directly in the cache folder.
void TestNetworkImage::filesAreNamedByHash() {
  QFETCH(QString, fileName);
  QFETCH(bool, viaGateway);
  CacheRig rig;
  // Answers on any path, because with dot segments or a query the path that reaches the server
  // need not be the one written in the row.
  rig.backend.setFallback(picture(encode(solid({12, 12}, Qt::yellow))));
  platform::HttpGateway gateway(rig.backend.baseUrl());
  const QUrl url = viaGateway ? gateway.uploadedFile(QStringLiteral("image"), fileName) : rig.url(fileName);
  QVERIFY(url.isValid());

  QCOMPARE(await(rig.cache->load(url)).size(), QSize(12, 12));
  QCOMPARE(rig.backend.requests().size(), 1);
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList{hashOf(url)});
  // Nothing but the picture and the index, in the cache folder and nowhere else.
  QDirIterator all(rig.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (all.hasNext()) {
    const QFileInfo file(all.next());
    QCOMPARE(file.absolutePath(), QFileInfo(rig.folder()).absoluteFilePath());
    // Matched by its beginning, since SQLite may keep companion files next to a database, such as
    // index.sqlite3-journal or index.sqlite3-wal.
    QVERIFY2(file.fileName() == hashOf(url) || file.fileName().startsWith(QStringLiteral("index.sqlite3")),
             qPrintable(file.fileName()));
  }
}

void TestNetworkImage::ownerOnlyPermissions() {
  CacheRig rig;
  // The cache is closed but its folder exists already, so what follows tests how an existing
  // folder is treated, not how a new one is created.
  rig.cache.reset();
  // A folder left open to others is closed down.
  QVERIFY(QFile::setPermissions(rig.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther));
  rig.reopen();
  rig.backend.setFallback(picture(encode(solid({8, 8}, Qt::cyan))));
  const QUrl url = rig.url("d.png");
  QVERIFY(!await(rig.cache->load(url)).isNull());
  const QStringList files = filesIn(rig.folder());
  QVERIFY(files.contains(hashOf(url)));
  QVERIFY(files.contains(QStringLiteral("index.sqlite3")));
  // Goes over everything found, including companions of the index, and not just the two names
  // checked above.
  for (const QString& name : files) {
    const QFileDevice::Permissions mode = QFileInfo(QDir(rig.folder()).filePath(name)).permissions();
    QVERIFY2(!(mode & othersBits()), qPrintable(name));
    // The other half of the rule: the owner must keep both read and write access, or the cache
    // could not use its own files after a restart.
    QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  }
  // Folder permissions are checked apart from the files, because the listing above contains files
  // only.
  QCOMPARE(QFileInfo(rig.folder()).permissions() & othersBits(), QFileDevice::Permissions());
}

void TestNetworkImage::evictsLeastRecentlyUsed() {
  const QByteArray a = encode(solid({20, 20}, Qt::red));
  const QByteArray b = encode(solid({20, 20}, Qt::green));
  const QByteArray c = encode(solid({20, 20}, Qt::blue));
  ImageCacheOptions options;
  // One byte less than all three together, so the third picture breaks the bound and dropping a
  // single one is enough to meet it again.
  options.maxTotalBytes = a.size() + b.size() + c.size() - 1;  // room for any two
  CacheRig rig(options);
  rig.backend.script(kUploads + "a.png", picture(a));
  rig.backend.script(kUploads + "b.png", picture(b));
  rig.backend.script(kUploads + "c.png", picture(c));
  const QUrl urlA = rig.url("a.png"), urlB = rig.url("b.png"), urlC = rig.url("c.png");

  await(rig.cache->load(urlA));
  await(rig.cache->load(urlB));
  QCOMPARE(rig.cache->totalBytes(), qint64(a.size() + b.size()));
  // A is used again, so B is now the least recently used.
  QVERIFY(rig.cache->cached(urlA));
  // Brings the total one byte over the bound. The order of use is now B, A, C, so B goes, although
  // A was stored earlier.
  await(rig.cache->load(urlC));
  QVERIFY(rig.cache->contains(urlA));
  QVERIFY(!rig.cache->contains(urlB));
  QVERIFY(rig.cache->contains(urlC));
  // Eviction has to remove the file as well as the index entry, and the next line shows that
  // memory no longer answers for the picture either.
  QVERIFY(!QFile::exists(rig.fileOf(urlB)));
  QVERIFY(!rig.cache->cached(urlB));
  QCOMPARE(rig.cache->totalBytes(), qint64(a.size() + c.size()));

  // The order of use survives a new start: A (used before C) goes when B comes back.
  rig.reopen();
  QCOMPARE(rig.cache->totalBytes(), qint64(a.size() + c.size()));
  // B was evicted, so this is its second download. A and C are in the folder already, which puts
  // the total one byte over again, and the one used longest ago has to give way.
  await(rig.cache->load(urlB));
  QCOMPARE(rig.backend.count(kUploads + "b.png"), 2);
  QVERIFY(!rig.cache->contains(urlA));
  QVERIFY(rig.cache->contains(urlB));
  QVERIFY(rig.cache->contains(urlC));
  QCOMPARE(pictureFilesIn(rig.folder()).size(), 2);

  // A start with a smaller bound keeps the most recently used that fit (B came after C).
  rig.options.maxTotalBytes = b.size() + c.size() - 1;
  rig.reopen();
  QVERIFY(rig.cache->contains(urlB));
  QVERIFY(!rig.cache->contains(urlC));
  QCOMPARE(rig.cache->totalBytes(), qint64(b.size()));
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList{hashOf(urlB)});
}

// The size bound decides what is stored and not what is shown: the caller still gets the picture,
// but no file, index entry or byte of the total remains.
void TestNetworkImage::pictureOverTheBoundIsNotKept() {
  const QByteArray big = encode(solid({40, 40}, Qt::magenta));
  ImageCacheOptions options;
  options.maxTotalBytes = big.size() - 1;
  CacheRig rig(options);
  rig.backend.script(kUploads + "big.png", picture(big));
  QCOMPARE(await(rig.cache->load(rig.url("big.png"))).size(), QSize(40, 40));
  QVERIFY(!rig.cache->contains(rig.url("big.png")));
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList());
  QCOMPARE(rig.cache->totalBytes(), 0);
}

// Rows with %1 receive the path of a real picture on disk; the others are used as they stand.
void TestNetworkImage::refusesOtherSchemes_data() {
  QTest::addColumn<QString>("address");
  QTest::newRow("local file") << "file://%1";
  QTest::newRow("resource") << "qrc:/assets/img/l1.png";
  QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
  QTest::newRow("ftp") << "ftp://127.0.0.1/%1";
  QTest::newRow("empty") << "";
  QTest::newRow("no host") << "http:///API2/upload/image/a.png";
}

void TestNetworkImage::refusesOtherSchemes() {
  QFETCH(QString, address);
  CacheRig rig;
  const QString local = rig.dir.filePath(QStringLiteral("local.png"));
  // The file exists and is a proper picture, so when the local file row fails, it is not for want
  // of something to read.
  QVERIFY(solid({4, 4}, Qt::red).save(local));
  // arg() is called only where there is a place marker, because QString prints a warning when an
  // argument finds none.
  const QUrl url(address.contains(u'%') ? address.arg(local) : address);
  QVERIFY(!failureOf(rig.cache->load(url)).isEmpty());
  QVERIFY(!rig.cache->cached(url));
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList());
  // The refusal comes before any traffic: the backend has not seen a single request.
  QCOMPARE(rig.backend.requests().size(), 0);
}

void TestNetworkImage::decodesNoMoreThanNeeded_data() {
  // The source is 400 x 200, and the larger of the two scales wins so that the box is covered. For
  // 50 x 50 that is 50 / 200, giving 100 x 50; for 120 x 30 it is 120 / 400, giving 120 x 60.
  QTest::addColumn<QSize>("box");
  QTest::addColumn<QSize>("decoded");
  QTest::newRow("square box covers the short side") << QSize(50, 50) << QSize(100, 50);
  QTest::newRow("wide box") << QSize(120, 30) << QSize(120, 60);
  // A zero side is left free and the other one sets the scale: 50 / 200 gives 100 x 50, and 80 /
  // 400 in the next row gives 80 x 40.
  QTest::newRow("height only") << QSize(0, 50) << QSize(100, 50);
  QTest::newRow("width only") << QSize(80, 0) << QSize(80, 40);
  // A default QSize is -1 x -1, which counts as no box at all, so the picture keeps its full size.
  QTest::newRow("no box") << QSize() << QSize(400, 200);
  QTest::newRow("never enlarged") << QSize(800, 800) << QSize(400, 200);
}

void TestNetworkImage::decodesNoMoreThanNeeded() {
  QFETCH(QSize, box);
  QFETCH(QSize, decoded);
  CacheRig rig;
  rig.backend.script(kUploads + "wide.png", picture(encode(bands({400, 200}, {Qt::red, Qt::blue}))));
  const QImage image = await(rig.cache->load(rig.url("wide.png"), box));
  QCOMPARE(image.size(), decoded);
  // One point near each side: had the picture been cropped to the box and not scaled as a whole,
  // one of the two bands would be missing or narrowed.
  QVERIFY(near(image.pixelColor(2, image.height() / 2), Qt::red));
  QVERIFY(near(image.pixelColor(image.width() - 3, image.height() / 2), Qt::blue));
  // From disk the same way.
  rig.reopen();
  QCOMPARE(rig.cache->cached(rig.url("wide.png"), box)->size(), decoded);
}

void TestNetworkImage::largePhotoDecodes() {
  // 6000 x 6000 at 4 bytes a pixel is 144 MB, over the decoder's default limit of 128 MB.
  QImage photo(6000, 6000, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  // The painter is a temporary and ends with this statement, so the photo is finished before it is
  // encoded below.
  QPainter(&photo).fillRect(QRect(0, 0, 3000, 6000), Qt::white);
  CacheRig rig;
  rig.backend.script(kUploads + "photo.png", picture(encode(photo)));
  // Gives back the 144 MB of the source before the cache has to decode a picture of the same size.
  photo = QImage();
  const QUrl url = rig.url("photo.png");

  // Waits up to 30 seconds, more than the default of await(), because even a thumbnail means
  // working through a picture of 36 million pixels.
  const QImage thumbnail = await(rig.cache->load(url, {120, 120}), 30000);
  QCOMPARE(thumbnail.size(), QSize(120, 120));
  QVERIFY(near(thumbnail.pixelColor(10, 60), Qt::white));
  QVERIFY(near(thumbnail.pixelColor(110, 60), Qt::darkGreen));
  // Asks for the same picture without a box after the thumbnail. It must come at full size from
  // the stored bytes, not from the small version, and without a second request.
  const QImage whole = await(rig.cache->load(url), 30000);
  QCOMPARE(whole.size(), QSize(6000, 6000));
  QCOMPARE(whole.pixelColor(5999, 5999), QColor(Qt::darkGreen));
  QCOMPARE(rig.backend.count(kUploads + "photo.png"), 1);
}

void TestNetworkImage::damagedEntriesAreFetchedAgain_data() {
  QTest::addColumn<QString>("damage");
  // Garbage of equal length gets past any comparison of sizes, so it takes a look at the content
  // to find it. The other two rows could be told from the file's presence or length.
  QTest::newRow("garbage of the same size") << "garbage";
  QTest::newRow("file removed") << "removed";
  QTest::newRow("file cut short") << "truncated";
}

void TestNetworkImage::damagedEntriesAreFetchedAgain() {
  QFETCH(QString, damage);
  CacheRig rig;
  const QByteArray bytes = encode(solid({10, 10}, Qt::darkBlue));
  rig.backend.script(kUploads + "e.png", picture(bytes));
  const QUrl url = rig.url("e.png");
  await(rig.cache->load(url));
  // Closed before the file is touched, so the decoded picture in memory is gone and the damaged
  // file is what the new cache meets.
  rig.cache.reset();

  QFile file(rig.fileOf(url));
  if (damage == u"removed") {
    QVERIFY(file.remove());
  } else {
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damage == u"garbage" ? QByteArray(bytes.size(), 'x') : bytes.left(bytes.size() / 2));
    file.close();
  }
  rig.reopen();
  // A damaged entry counts as absent: cached() gives nothing, and the load after it downloads the
  // picture a second time.
  QVERIFY(!rig.cache->cached(url));
  QCOMPARE(await(rig.cache->load(url)).pixelColor(3, 3), QColor(Qt::darkBlue));
  QCOMPARE(rig.backend.count(kUploads + "e.png"), 2);
  // The new copy takes the place of the old entry. If the old one were still counted, the total
  // would be too high.
  QCOMPARE(rig.cache->totalBytes(), qint64(bytes.size()));
  rig.reopen();
  // After one more start the repaired file is read from disk, which shows that index and file
  // agree again.
  QVERIFY(rig.cache->cached(url));
}

void TestNetworkImage::leftoversAreSwept() {
  CacheRig rig;
  rig.backend.script(kUploads + "f.png", picture(encode(solid({6, 6}, Qt::gray))));
  const QUrl url = rig.url("f.png");
  await(rig.cache->load(url));
  rig.cache.reset();
  const QDir folder(rig.folder());
  // Has the shape of a picture file, 64 hex digits, but no index entry belongs to it.
  const QString orphan = QString(64, u'0');
  // A valid hash with a dot and six characters, the form of a temporary file from a write that
  // never finished.
  const QString interrupted = hashOf(url) + QStringLiteral(".aB3dE9");
  for (const QString& name : {orphan, interrupted, QStringLiteral("notes.txt")}) {
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("left behind");
  }
  rig.reopen();
  // The index is checked against the folder on a worker.
  QTRY_VERIFY(rig.cache->isOpen());
  QVERIFY(!folder.exists(orphan));
  QVERIFY(!folder.exists(interrupted));
  QVERIFY(folder.exists(QStringLiteral("notes.txt")));  // not ours to remove
  // The sweep must spare the file that the index does know.
  QVERIFY(rig.cache->cached(url));
}

// A server that takes the request and then stays silent must not leave the load waiting for ever:
// it has to end as an error within the cache's own limit and store nothing.
void TestNetworkImage::silentServerHitsTheLimit() {
  ImageCacheOptions options;
  options.inactivityTimeoutMs = 300;
  CacheRig rig(options);
  // Ten times the limit: the reply cannot arrive in time.
  rig.backend.script(kUploads + "slow.png", picture(encode(solid({6, 6}, Qt::red)), 3000));
  const QUrl url = rig.url("slow.png");
  QVERIFY(!failureOf(rig.cache->load(url)).isEmpty());
  QVERIFY(!rig.cache->contains(url));
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList());
}

void TestNetworkImage::cacheClosedDuringDownload() {
  CacheRig rig;
  rig.backend.script(kUploads + "g.png", picture(encode(solid({9, 9}, Qt::red))));
  const QUrl url = rig.url("g.png");
  // Closed the moment the server has the request, before any answer can arrive.
  connect(&rig.backend, &FakeBackend::requestReceived, this, [&rig] { rig.cache.reset(); });
  // The handler above has to be connected first, because the task starts at once and its request
  // might otherwise be missed.
  QCoro::Task<QImage> task = rig.cache->load(url);
  // The load still completes with its picture; nothing is written for a cache that is gone.
  QCOMPARE(await(std::move(task)).size(), QSize(9, 9));
  // Confirms that the handler really ran. Without this check the test would also pass if the cache
  // had stayed open all along.
  QVERIFY(!rig.cache);
  QCOMPARE(pictureFilesIn(rig.folder()), QStringList());
  // Takes the handler off, so that a request made later cannot close the cache opened on the next
  // line.
  rig.backend.disconnect(this);
  rig.reopen();
  QVERIFY(!rig.cache->contains(url));
}

void TestNetworkImage::shownPicturesAreKeptByAddressAndLayout_data() {
  using platform::ImageFit;
  using platform::PictureLayout;
  QTest::addColumn<QString>("name");
  QTest::addColumn<PictureLayout>("layout");
  QTest::addColumn<bool>("again");  // laid out again rather than taken from memory
  // Has to equal the layout of the same name in the test function, since that is the one laid out
  // first. Each of the later rows changes one thing about it, so a failing row names the part of
  // the key that was ignored.
  const PictureLayout shown{QSize(60, 40), 1.0, ImageFit::Fill, false};
  QTest::newRow("the same address and layout") << "a.png" << shown << false;
  QTest::newRow("another address") << "b.png" << shown << true;
  PictureLayout other = shown;
  other.pixels = QSize(61, 40);
  QTest::newRow("another size") << "a.png" << other << true;
  other = shown;
  other.ratio = 2.0;
  QTest::newRow("another density") << "a.png" << other << true;
  other = shown;
  other.fit = ImageFit::Contain;
  QTest::newRow("another fit") << "a.png" << other << true;
  other = shown;
  other.oval = true;
  QTest::newRow("clipped to the oval") << "a.png" << other << true;
}

void TestNetworkImage::shownPicturesAreKeptByAddressAndLayout() {
  using platform::PictureLayout;
  QFETCH(QString, name);
  QFETCH(PictureLayout, layout);
  QFETCH(bool, again);
  CacheRig rig;
  // The same picture answers under any name, so the row with another address differs in its
  // address alone.
  rig.backend.setFallback(picture(encode(bands({90, 30}, {Qt::red, Qt::green, Qt::blue}))));
  const QUrl first = rig.url("a.png");
  const QImage decoded = await(rig.cache->load(first));
  const PictureLayout shown{QSize(60, 40), 1.0, platform::ImageFit::Fill, false};
  // Loading decodes a picture but lays nothing out: the first layout appears when shown() is asked
  // for it.
  QVERIFY(!rig.cache->shownInMemory(first, shown));
  const QImage laid = await(rig.cache->shown(first, decoded, shown));
  QCOMPARE(laid.size(), QSize(60, 40));
  // At 60 wide each of the three bands takes 20 columns: x = 5 lies in red (0 to 19) and x = 55 in
  // blue (40 to 59).
  QVERIFY(near(laid.pixelColor(5, 20), Qt::red));
  QVERIFY(near(laid.pixelColor(55, 20), Qt::blue));
  QCOMPARE(rig.cache->layoutCount(), 1);
  QVERIFY(rig.cache->shownInMemory(first, shown));

  const QUrl url = rig.url(name);
  // Asked before shown() is called below, since that call would put the layout into memory and the
  // answer would then be yes in every row.
  QCOMPARE(rig.cache->shownInMemory(url, layout).has_value(), !again);
  const QImage next = await(rig.cache->shown(url, decoded, layout));
  // QImage counts size in real pixels, so it equals layout.pixels at any density; at ratio 2.0 the
  // same 60 x 40 pixels cover an area of 30 x 20.
  QCOMPARE(next.size(), layout.pixels);
  QCOMPARE(next.devicePixelRatio(), layout.ratio);
  QCOMPARE(rig.cache->layoutCount(), again ? 2 : 1);
  // Both layouts were made from the picture handed in, so a new layout costs no second decode.
  QCOMPARE(rig.cache->decodeCount(), 1);
}

void TestNetworkImage::customImageShownFromCache() {
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  const QString path = kUploads + "avatar.png";
  backend.script(path, picture(encode(bands({40, 40}, {Qt::red, Qt::blue}))));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("avatar.png"));

  // Declared after the fixture, so the panel and the views it owns are gone before the host they
  // work with.
  QWidget panel;
  auto* layout = new QHBoxLayout(&panel);
  auto* first = new CustomeImage(app.host(), url, 80, 120);
  layout->addWidget(first);
  panel.show();
  QCOMPARE(first->objectName(), QStringLiteral("networkImage"));
  QTRY_COMPARE(first->state(), NetworkImage::State::Ready);
  QCOMPARE(first->size(), QSize(120, 80));
  // Stretched over the whole box: every corner painted, the halves where they belong.
  const QImage shot = rendered(first);
  // The 40 x 40 source is stretched to 120 x 80, which puts the border between the colours at x =
  // 60. The points at 50 and 70 lie close to it on either side; the rest lie at the edges.
  QVERIFY(near(shot.pixelColor(1, 1), Qt::red));
  QVERIFY(near(shot.pixelColor(1, 78), Qt::red));
  QVERIFY(near(shot.pixelColor(50, 40), Qt::red));
  QVERIFY(near(shot.pixelColor(70, 40), Qt::blue));
  QVERIFY(near(shot.pixelColor(118, 78), Qt::blue));
  QCOMPARE(backend.count(path), 1);
  // The file is where the application keeps its cache, under the hash of the address.
  QVERIFY(QFile::exists(QDir(appCacheFolder()).filePath(hashOf(url))));

  // Shown at once from memory, without a waiting turn.
  auto* second = new CustomeImage(app.host(), url.toString(), 80, 120);
  layout->addWidget(second);
  // A plain QCOMPARE on purpose: the view must be ready when its constructor returns, before the
  // event loop has run. QTRY_COMPARE would hide a short wait.
  QCOMPARE(second->state(), NetworkImage::State::Ready);
  QVERIFY(!second->findChild<WaitingIndicator*>());
  QCOMPARE(backend.count(path), 1);

  // A new cache object over the same folder: from disk, still no request.
  QPointer<ImageCache> old(&imageCache(app.host()));
  app.host().registry().remove<ImageCache>();
  QTRY_VERIFY(old.isNull());
  // Asking for the cache again after its removal gives a new one with an empty memory, so the
  // third view has to go to the disk and may need a moment before it is ready.
  QVERIFY(!imageCache(app.host()).inMemory(url, {120, 80}));
  auto* third = new CustomeImage(app.host(), url, 80, 120);
  layout->addWidget(third);
  QTRY_COMPARE(third->state(), NetworkImage::State::Ready);
  QVERIFY(near(rendered(third).pixelColor(110, 10), Qt::blue));
  QCOMPARE(backend.count(path), 1);
}

void TestNetworkImage::viewsAtOnceShareOneRequest() {
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  backend.script(kUploads + "wide.png", picture(encode(solid({200, 100}, Qt::darkRed)), 200));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("wide.png"));
  // Sides left out follow the proportions of the 200 x 100 picture: height 50 gives 100 x 50,
  // width 60 gives 60 x 30, and with neither the picture's own size is used.
  CustomeImage heightOnly(app.host(), url, 50);
  CustomeImage widthOnly(app.host(), url, std::nullopt, 60);
  CustomeImage neither(app.host(), url);
  CustomeImageCircular round(app.host(), url, 30, 30);
  // With the reply held back by 200 ms, even the view built last is still waiting, so the loads do
  // overlap.
  QCOMPARE(round.state(), NetworkImage::State::Loading);
  QTRY_COMPARE(round.state(), NetworkImage::State::Ready);
  QTRY_COMPARE(heightOnly.state(), NetworkImage::State::Ready);
  QTRY_COMPARE(widthOnly.state(), NetworkImage::State::Ready);
  QTRY_COMPARE(neither.state(), NetworkImage::State::Ready);
  QCOMPARE(heightOnly.sizeHint(), QSize(100, 50));
  // The hint alone could be right while the picture was decoded in full, so the size of the
  // decoded picture is checked as well.
  QCOMPARE(heightOnly.picture().size(), QSize(100, 50));
  QCOMPARE(widthOnly.sizeHint(), QSize(60, 30));
  QCOMPARE(neither.sizeHint(), QSize(200, 100));
  // One download for all four, each decoded for its own box.
  QCOMPARE(backend.count(kUploads + "wide.png"), 1);
}

void TestNetworkImage::loadingShowsWaitingIndicator_data() {
  QTest::addColumn<bool>("circular");
  QTest::addColumn<int>("indicator");
  QTest::newRow("plain") << false << 50;
  QTest::newRow("circular") << true << 28;
}

void TestNetworkImage::loadingShowsWaitingIndicator() {
  QFETCH(bool, circular);
  QFETCH(int, indicator);
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  // The 400 ms delay has to outlast the checks made while loading. They read the state directly
  // and do not wait.
  backend.script(kUploads + "late.png", picture(encode(solid({30, 30}, Qt::red)), 400));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("late.png"));
  std::unique_ptr<NetworkImage> view = makeView(app.host(), url, circular, 100, 100);
  // The view must be shown before isVisible() can be true for the indicator inside it.
  view->show();
  QCOMPARE(view->state(), NetworkImage::State::Loading);
  auto* waiting = view->findChild<WaitingIndicator*>(QStringLiteral("waitingIndicator"));
  QVERIFY(waiting);
  QCOMPARE(view->loadingWidget(), waiting);
  QCOMPARE(waiting->size(), indicator);
  QVERIFY(waiting->isVisible());
  QCOMPARE(waiting->geometry().center(), view->rect().center());
  // Nothing of the picture is painted yet.
  QCOMPARE(rendered(view.get()).pixelColor(5, 50).alpha(), 0);

  QTRY_COMPARE(view->state(), NetworkImage::State::Ready);
  // Looks for the child and not just for its visibility: the indicator is removed once the picture
  // is there, not hidden.
  QVERIFY(!view->findChild<WaitingIndicator*>());
  QVERIFY(!view->loadingWidget());
  QVERIFY(near(rendered(view.get()).pixelColor(50, 50), Qt::red));
}

void TestNetworkImage::failureShowsPlaceholder_data() {
  QTest::addColumn<bool>("circular");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  const QByteArray png = encode(solid({20, 20}, Qt::red));
  QTest::newRow("plain, not found") << false << 404 << png;
  QTest::newRow("plain, not a picture") << false << 200 << QByteArray("{\"status\":\"fail\"}");
  // Over the application's 30 MB limit, though the picture itself would decode.
  QTest::newRow("plain, over 30 MB") << false << 200 << png + QByteArray(31 * 1024 * 1024, '\0');
  QTest::newRow("circular, not found") << true << 404 << png;
  QTest::newRow("circular, not a picture") << true << 200 << QByteArray("<html></html>");
}

void TestNetworkImage::failureShowsPlaceholder() {
  QFETCH(bool, circular);
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  const QString path = kUploads + "missing.png";
  backend.script(path, {status, "image/png", body, 0});
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("missing.png"));
  const QImage placeholder(QStringLiteral(":/assets/img/l1.png"));
  QVERIFY(!placeholder.isNull());

  // The plain view gets a box wider than it is high, so that keeping the placeholder's proportions
  // leaves empty strips that can be checked.
  std::unique_ptr<NetworkImage> view = makeView(app.host(), url, circular, 100, circular ? 100 : 160);
  view->show();
  QTRY_COMPARE(view->state(), NetworkImage::State::Failed);
  QVERIFY(!view->loadingWidget());
  // The view holds the whole placeholder, unscaled; fitting it into the box happens in painting.
  QCOMPARE(view->picture(), placeholder);
  const QImage shot = rendered(view.get());
  // The placeholder's middle is its grey figure; the box keeps its size.
  QVERIFY(near(shot.pixelColor(shot.width() / 2, shot.height() / 2), placeholder.pixelColor(150, 150), 16));
  if (circular) {
    QCOMPARE(view->size(), QSize(100, 100));
    // These points lie near two opposite corners, outside the circle, so the placeholder is
    // clipped just as a loaded picture is.
    QCOMPARE(shot.pixelColor(3, 3).alpha(), 0);
    QCOMPARE(shot.pixelColor(96, 96).alpha(), 0);
  } else {
    QCOMPARE(view->size(), QSize(160, 100));
    // Kept in proportion, centred: the sides of the wide box stay empty.
    QCOMPARE(shot.pixelColor(10, 50).alpha(), 0);
    QCOMPARE(shot.pixelColor(150, 50).alpha(), 0);
    // The 300 x 300 placeholder shrinks to 100 x 100 and starts at x = (160 - 100) / 2 = 30. The
    // point at 35 is therefore just inside it, while 10 and 150 above fall in the empty strips.
    QVERIFY(near(shot.pixelColor(35, 5), placeholder.pixelColor(5, 5), 16));
  }
  QVERIFY(!imageCache(app.host()).contains(url));
  QCOMPARE(pictureFilesIn(appCacheFolder()), QStringList());

  // A later view asks again.
  view = makeView(app.host(), url, circular, 100, 100);
  QTRY_COMPARE(view->state(), NetworkImage::State::Failed);
  // The failure was not remembered: the first view made one request and its successor made
  // another.
  QCOMPARE(backend.count(path), 2);
}

void TestNetworkImage::circularClipsToOval_data() {
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("width");
  QTest::newRow("circle") << 100 << 100;
  QTest::newRow("wide oval") << 60 << 120;
}

void TestNetworkImage::circularClipsToOval() {
  QFETCH(int, height);
  QFETCH(int, width);
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  // Three bands for the circle (covering keeps only the middle one); for the wide oval two bands
  // turned a quarter, yellow over magenta (covering keeps the middle rows, half of each).
  const bool circle = height == width;
  // For the circle the 300 x 100 source already has the height of the box, so columns 100 to 199
  // remain, which are green. For the oval 100 x 100 is enlarged to 120 x 120 and rows 30 to 89
  // remain, so the colours meet at row 30 of the view.
  const QImage source =
      circle ? bands({300, 100}, {Qt::red, Qt::green, Qt::blue})
             : bands({100, 100}, {Qt::yellow, Qt::magenta}).transformed(QTransform().rotate(90));
  backend.script(kUploads + "round.png", picture(encode(source)));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("round.png"));
  CustomeImageCircular view(app.host(), url, height, width);
  view.show();
  QTRY_COMPARE(view.state(), NetworkImage::State::Ready);
  QCOMPARE(view.size(), QSize(width, height));
  const QImage shot = rendered(&view);

  const double a = width / 2.0, b = height / 2.0;
  // Gives the squared distance from the centre, scaled so that the edge of the oval is 1, and not
  // a yes or no. In a 100 x 100 box the pixel 0, 50 gives 0.99 squared plus 0.01 squared, about
  // 0.98, just inside. The half pixel added measures from the pixel's centre.
  auto inside = [&](int x, int y) {
    const double dx = (x + 0.5 - a) / a, dy = (y + 0.5 - b) / b;
    return dx * dx + dy * dy;
  };
  // Well outside the oval: transparent; well inside: the picture, opaque.
  for (int y = 0; y < height; y += 3) {
    for (int x = 0; x < width; x += 3) {
      // Values between 0.85 and 1.15 are not judged, because smoothing along the edge leaves
      // partly transparent pixels there. A step of three pixels is fine enough to cover the shape.
      const double d = inside(x, y);
      if (d > 1.15)
        QVERIFY2(shot.pixelColor(x, y).alpha() == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      if (d < 0.85)
        QVERIFY2(shot.pixelColor(x, y).alpha() == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
  }
  if (circle) {
    // No distortion: the side bands are cut off, not squeezed in.
    QVERIFY(near(shot.pixelColor(50, 50), Qt::green));
    QVERIFY(near(shot.pixelColor(4, 50), Qt::green));
    QVERIFY(near(shot.pixelColor(95, 50), Qt::green));
  } else {
    // Rows 12 and 24 lie above the border at row 30, rows 36 and 48 below it. The points at x = 6
    // and x = 114 show that the picture reaches the narrow ends of the oval.
    QVERIFY(near(shot.pixelColor(60, 12), Qt::yellow));
    QVERIFY(near(shot.pixelColor(6, 24), Qt::yellow));
    QVERIFY(near(shot.pixelColor(60, 48), Qt::magenta));
    QVERIFY(near(shot.pixelColor(114, 36), Qt::magenta));
  }
}

void TestNetworkImage::viewDestroyedDuringLoad() {
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  const QString path = kUploads + "gone.png";
  backend.script(path, picture(encode(solid({20, 20}, Qt::darkMagenta))));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("gone.png"));
  // The views have no parent, so nothing but the handler below deletes them. The guarded pointers
  // turn null when that happens, which is the signal the test waits for.
  QPointer<NetworkImage> plain = new CustomeImage(app.host(), url, 40, 40);
  QPointer<NetworkImage> round = new CustomeImageCircular(app.host(), url, 40, 40);
  plain->show();
  round->show();
  // Both go the moment the server has the request, before any answer can arrive.
  connect(&backend, &FakeBackend::requestReceived, this, [&] {
    // Should another request arrive, data() is null by then and deleting null does nothing.
    delete plain.data();
    delete round.data();
  });
  QTRY_VERIFY(plain.isNull() && round.isNull());
  // The loads went on without their views and filled the cache with one download.
  QTRY_VERIFY(imageCache(app.host()).contains(url));
  QCOMPARE(backend.count(path), 1);
  // The picture loaded for the destroyed views serves this one: the count below is still 1.
  CustomeImage later(app.host(), url, 40, 40);
  QTRY_COMPARE(later.state(), NetworkImage::State::Ready);
  QCOMPARE(backend.count(path), 1);
}

void TestNetworkImage::aViewBuiltAgainPaintsAtOnce_data() {
  QTest::addColumn<bool>("circular");
  QTest::newRow("as wide as its column, 150 high") << false;
  QTest::newRow("circular") << true;
}

void TestNetworkImage::aViewBuiltAgainPaintsAtOnce() {
  QFETCH(bool, circular);
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  const QString path = kUploads + "card.png";
  backend.script(path, picture(encode(bands({300, 200}, {Qt::red, Qt::blue}))));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("card.png"));
  QWidget panel;
  panel.resize(320, 400);
  auto* column = new QVBoxLayout(&panel);
  // As a card builds it: a gallery card's picture takes the card's width.
  const auto build = [&]() -> NetworkImage* {
    NetworkImage* view = circular
                             ? static_cast<NetworkImage*>(new CustomeImageCircular(app.host(), url, 90, 90))
                             : new CustomeImage(app.host(), url, 150);
    // Leaves the width to the column and keeps the height, so the views of one column come out
    // equally wide. Equal sizes are what lets them share a layout.
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    view->setMinimumWidth(1);
    // Inserted at the top, ahead of the views built earlier.
    column->insertWidget(0, view);
    return view;
  };
  // Two views of one picture at once, as two cards of a list: one download, one decode, one layout.
  NetworkImage* first = build();
  NetworkImage* twin = build();
  panel.show();
  QTRY_COMPARE(twin->state(), NetworkImage::State::Ready);
  QVERIFY(!first->loadingWidget());
  const QSize size = first->size();
  QCOMPARE(size.height(), circular ? 90 : 150);
  // Taken at half the height, where the oval is widest. The round view is sampled a little further
  // in, to stay clear of its smoothed edge.
  const QPoint left(circular ? 8 : 4, size.height() / 2);
  // The mirror image of the left point: at a width of 300, x = 4 on the left pairs with 295 on the
  // right.
  const QPoint right(size.width() - left.x() - 1, size.height() / 2);
  QTRY_VERIFY(near(rendered(first).pixelColor(left), Qt::red));
  QVERIFY(near(rendered(first).pixelColor(right), Qt::blue));
  ImageCache& cache = imageCache(app.host());
  QCOMPARE(backend.count(path), 1);
  // Two views, but one decode and one layout: the second view used the work done for the first.
  QCOMPARE(cache.decodeCount(), 1);
  QCOMPARE(cache.layoutCount(), 1);

  // Both gone, as cards scrolled out of a list; then one built again, laid out and painted with no
  // turn of the event loop in between.
  delete first;
  delete twin;
  NetworkImage* again = build();
  // No QTRY here or below, since waiting would run the event loop and hide a view that starts out
  // blank.
  QCOMPARE(again->state(), NetworkImage::State::Ready);
  QVERIFY(!again->loadingWidget());
  QVERIFY(!again->findChild<WaitingIndicator*>());
  again->show();
  // Does the layout now. Normally the column would wait for an event that this test does not let
  // through, and the view would not have its final size yet.
  column->activate();
  // The layout is looked up by size, so the same size as before is what allows the old layout to
  // be found again.
  QCOMPARE(again->size(), size);
  const QImage shot = rendered(again);
  QVERIFY(near(shot.pixelColor(left), Qt::red));
  QVERIFY(near(shot.pixelColor(right), Qt::blue));
  // The counters have not moved since before the views were deleted: everything painted came from
  // memory.
  QCOMPARE(cache.decodeCount(), 1);
  QCOMPARE(cache.layoutCount(), 1);
  QCOMPARE(backend.count(path), 1);
}

void TestNetworkImage::aResizedViewIsLaidOutAgain() {
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  backend.script(kUploads + "wide.png", picture(encode(bands({200, 100}, {Qt::red, Qt::blue}))));
  const QUrl url = app.host().gateway().uploadedFile(QStringLiteral("image"), QStringLiteral("wide.png"));
  QWidget panel;
  panel.resize(500, 200);
  auto* view = new CustomeImage(app.host(), url, 100);
  // Placed in the panel by hand and without a layout, which would otherwise overrule the resize()
  // calls below.
  view->setParent(&panel);
  view->setGeometry(0, 0, 200, 100);
  panel.show();
  QTRY_COMPARE(view->state(), NetworkImage::State::Ready);
  QTRY_VERIFY(near(rendered(view).pixelColor(190, 50), Qt::blue));
  ImageCache& cache = imageCache(app.host());
  QCOMPARE(cache.layoutCount(), 1);

  view->resize(400, 100);
  // Until the worker brings the new size, the last one stretched over the box: never a blank box.
  QVERIFY(near(rendered(view).pixelColor(390, 50), Qt::blue));
  QVERIFY(near(rendered(view).pixelColor(10, 50), Qt::red));
  // Waits for the second layout to be made. The checks just above ran before it, without giving
  // the event loop a turn.
  QTRY_COMPARE(cache.layoutCount(), 2);
  // Has to match what the view asked for in every field, as each of them is part of the key under
  // which the layout is kept.
  const platform::PictureLayout wider{QSize(400, 100), view->devicePixelRatioF(), platform::ImageFit::Fill,
                                      false};
  QTRY_VERIFY(cache.shownInMemory(url, wider));
  QVERIFY(near(rendered(view).pixelColor(390, 50), Qt::blue));
  // The new size was made from the picture already decoded; only the layout step was repeated.
  QCOMPARE(cache.decodeCount(), 1);
  // Back to the first size: taken from memory as it is resized.
  view->resize(200, 100);
  QVERIFY(near(rendered(view).pixelColor(190, 50), Qt::blue));
  // Still two: a third would mean that returning to the first size had made its layout again.
  QCOMPARE(cache.layoutCount(), 2);
  QCOMPARE(backend.count(kUploads + "wide.png"), 1);
}

// Checks pictures built into the program and not downloaded. The failure test compares painted
// pixels with l1.png, so a missing or altered resource shows up here by itself.
void TestNetworkImage::kitPicturesLoad() {
  const QImage empty(QStringLiteral(":/assets/img/No_data.png"));
  QCOMPARE(empty.size(), QSize(600, 600));
  QVERIFY(empty.hasAlphaChannel());
  // The corner has to be truly transparent: an alpha channel may be present in a picture that is
  // opaque throughout.
  QCOMPARE(empty.pixelColor(2, 2).alpha(), 0);
  const QImage placeholder(QStringLiteral(":/assets/img/l1.png"));
  QCOMPARE(placeholder.size(), QSize(300, 300));
  QCOMPARE(placeholder.pixelColor(2, 2).alpha(), 255);

  QMovie logo(QStringLiteral(":/assets/img/animated_logo.gif"));
  QVERIFY(logo.isValid());
  QVERIFY(logo.frameCount() >= 12 && logo.frameCount() <= 24);
  // The GIF reader cannot seek: frames are read in order.
  QVERIFY(logo.jumpToFrame(0));
  // A copy of the first frame, kept to be compared with one from the middle of the animation.
  const QImage first = logo.currentImage();
  QCOMPARE(first.size(), QSize(240, 240));
  while (logo.currentFrameNumber() < logo.frameCount() / 2) QVERIFY(logo.jumpToNextFrame());
  QCOMPARE(logo.currentImage().size(), QSize(240, 240));
  QVERIFY(logo.currentImage() != first);  // it moves
}

// Puts good and missing pictures side by side in both shapes and saves the result as an image file
// for looking at. The checks cover one good and one failed state and a single corner.
void TestNetworkImage::pictures() {
  FakeBackend backend;
  AppFixture app(fixtureFor(backend));
  const QImage portrait =
      bands({240, 320}, {QColor(0x6F, 0xA8, 0xDC), QColor(0x30, 0x30, 0x30), AppColors::accent()});
  backend.script(kUploads + "portrait.png", picture(encode(portrait)));
  backend.script(kUploads + "broken.png", {404, "text/html", "<h1>404</h1>", 0});
  auto address = [&](const QString& name) { return app.host().gateway().uploadedFile("image", name); };

  QWidget panel;
  panel.setStyleSheet(QStringLiteral("background: white"));
  // Makes the widget paint the background given by its style sheet, which the white corner at the
  // end depends on.
  panel.setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QHBoxLayout(&panel);
  // The order matters to the checks below: index 0 is a good picture, 1 the circle whose corner is
  // sampled, and 4 a missing picture in a circle.
  QList<NetworkImage*> views{new CustomeImage(app.host(), address("portrait.png"), 120, 90),
                             new CustomeImageCircular(app.host(), address("portrait.png"), 90, 90),
                             new CustomeImageCircular(app.host(), address("portrait.png"), 60, 110),
                             new CustomeImage(app.host(), address("broken.png"), 120, 90),
                             new CustomeImageCircular(app.host(), address("broken.png"), 90, 90)};
  for (NetworkImage* view : views) layout->addWidget(view);
  panel.show();
  // Waits for a view to leave Loading in either direction, since some of these are meant to fail.
  for (NetworkImage* view : views) QTRY_VERIFY(view->state() != NetworkImage::State::Loading);
  QCOMPARE(views[0]->state(), NetworkImage::State::Ready);
  QCOMPARE(views[4]->state(), NetworkImage::State::Failed);
  const QImage shot = panel.grab().toImage();
  QVERIFY(shot.save(picturePath(QStringLiteral("network-images.png"))));
  // Outside the circle the panel's white shows through.
  const QPoint corner = views[1]->mapTo(&panel, QPoint(2, 2));
  // An exact comparison works here because the point is well outside the circle, beyond its
  // smoothed edge.
  QCOMPARE(shot.pixelColor(corner), QColor(Qt::white));
}

// Supplies main() with an application object, as widgets need one. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"
