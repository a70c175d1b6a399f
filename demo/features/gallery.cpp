// The gallery of product material: products filed under categories, each with a picture and a
// document that the client downloads, listed by category; new products, changes and deletions are
// kept while the demo runs, their files served as the backend's upload folder serves them.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <utility>

namespace demo::features {

namespace {
// Keeps the products and the bytes of their files in one Gallery in the backend's state and
// answers the gallery requests from it. store() puts bytes in the hash under a numbered name and
// registers a route that looks them up at each download, so release() can withdraw a file by
// removing its entry. Products refer to files by name and several may share one, which is why a
// file goes only after a search through the products. gallery() adds the fixtures first, then
// registers the large set's callback and the handlers; these check a whole request before they
// change anything.
const QString kFolder = QStringLiteral("upload/gallery/");

struct GalleryProduct {
  qint64 id = 0;
  QString name;
  QString sci;
  QString category;
  QString description;
  // This and `file` hold names that store() returned, the keys under which Gallery::files keeps
  // the bytes.
  QString image;
  QString file;
  QString by;
  QString date;

  QJsonObject row() const {
    return {{QStringLiteral("gallery_id"), id},
            {QStringLiteral("gallery_name"), name},
            {QStringLiteral("gallery_sci"), sci},
            {QStringLiteral("gallery_categories"), category},
            {QStringLiteral("gallery_description"), description},
            {QStringLiteral("gallery_image"), image},
            {QStringLiteral("gallery_file"), file},
            {QStringLiteral("gallery_by"), by},
            {QStringLiteral("gallery_date"), date}};
  }
};

// The products and the files of the upload folder, by file name.
struct Gallery {
  QList<GalleryProduct> products;
  // The routes read from here at each download, so an entry must stay as long as a product names
  // it.
  QHash<QString, QByteArray> files;
  qint64 nextId = 1;
  // Shared by pictures and documents and never set back, so a new file cannot take the name of an
  // earlier one.
  int nextFile = 1;
};

// Written in lower case, as extensionOf() lowers the extension before it compares.
const QStringList kDocumentExtensions{QStringLiteral("pdf"), QStringLiteral("ppt"), QStringLiteral("pptx")};
const QStringList kPictureExtensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};

// The part of `request` that carries a file named `name`: a change also sends text fields "file" and
// "image", the names of the files stored now. Null when no such file came.
const testing_support::RecordedPart* uploaded(const DemoBackend::Request& request, const QString& name) {
  // The test is for a null file name, not an empty one: a null name marks a plain text field,
  // while an empty one still counts as a file part and is refused later by extensionOf().
  for (const testing_support::RecordedPart& part : request.parts)
    if (part.name == name && !part.fileName.isNull()) return &part;
  return nullptr;
}

// The extension of an uploaded part's file name when it is one of `accepted`; empty otherwise.
QString extensionOf(const testing_support::RecordedPart* part, const QStringList& accepted) {
  // A missing part, a part without a name and a part without content all give the same empty
  // answer, so callers need only one test.
  if (!part || part->fileName.isEmpty() || part->bytes.isEmpty()) return {};
  // Takes what follows the last dot: "Plan.v2.PDF" gives "pdf". Without a dot lastIndexOf()
  // returns -1 and the whole name is taken, so "report" is looked up as it is and not accepted.
  const QString extension = part->fileName.mid(part->fileName.lastIndexOf(u'.') + 1).toLower();
  return accepted.contains(extension) ? extension : QString();
}

// Returns a pointer into the product list, or null for an unknown id. It must not be used after a
// product was added or removed.
GalleryProduct* productWithId(Gallery& gallery, const QString& id) {
  for (GalleryProduct& product : gallery.products)
    if (QString::number(product.id) == id) return &product;
  return nullptr;
}

// Keeps `bytes` in the folder under a name of the demo's own and serves it there.
QString store(DemoBackend& backend, const QString& stem, const QString& extension, const QByteArray& bytes) {
  Gallery& gallery = backend.state<Gallery>();
  // The number keeps names apart even for the same stem and extension: stem "product7" with
  // nextFile at 12 gives "product7-12.png".
  const QString name = QStringLiteral("%1-%2.%3").arg(stem).arg(gallery.nextFile++).arg(extension);
  gallery.files.insert(name, bytes);
  DemoBackend* demo = &backend;
  // Captures the name and the backend, not the bytes, so that a file removed from the hash is no
  // longer delivered although its route remains.
  backend.serveFile(kFolder + name, [demo, name](const DemoBackend::Request&) {
    const Gallery& files = demo->state<Gallery>();
    // Reached once release() has dropped the file.
    if (!files.files.contains(name)) return testing_support::ScriptedReply{404, "text/plain", "not found"};
    // Chosen by the end of the stored name, whose extension is in lower case already. Both
    // PowerPoint endings need their own test, as "x.pptx" does not end in ".ppt"; jpg and jpeg are
    // what is left for the last case.
    const QByteArray type = name.endsWith(QLatin1String(".pdf"))   ? "application/pdf"
                            : name.endsWith(QLatin1String(".png")) ? "image/png"
                            : name.endsWith(QLatin1String(".ppt")) || name.endsWith(QLatin1String(".pptx"))
                                ? "application/vnd.ms-powerpoint"
                                : "image/jpeg";
    return testing_support::ScriptedReply{200, type, files.files.value(name)};
  });
  return name;
}

// A text of nothing but spaces counts as missing. The trimming serves this test only; takeTexts()
// keeps the texts as they were sent.
bool hasTexts(const DemoBackend::Request& request) {
  for (const char* name : {"name", "sci", "category", "description", "by", "date"})
    if (request.field(QString::fromLatin1(name)).trimmed().isEmpty()) return false;
  return true;
}

// Overwrites the six texts and leaves id, image and file alone, so it serves new and changed
// products alike. It checks nothing itself: hasTexts() must have passed first.
void takeTexts(GalleryProduct& product, const DemoBackend::Request& request) {
  product.name = request.field(QStringLiteral("name"));
  product.sci = request.field(QStringLiteral("sci"));
  product.category = request.field(QStringLiteral("category"));
  product.description = request.field(QStringLiteral("description"));
  product.by = request.field(QStringLiteral("by"));
  product.date = request.field(QStringLiteral("date"));
}

// The texts are UTF-8 literals, some of them Arabic, and have to be read with QString::fromUtf8.
struct Fixture {
  const char* name;
  const char* sci;
  const char* category;
  const char* description;
  const char* by;
  int daysAgo;
  quint32 colour;
};

void addFixtures(DemoBackend& backend) {
  const QList<Fixture> fixtures{
      {"Velgesic", "Paracetamol 500 mg", "Analgesics", "Fast relief of mild to moderate pain and fever.",
       "مصطفى عبد الله", 40, 0xe57373},
      {"Amoxal", "Amoxicillin", "Antibiotics", "Penicillin for infections of the chest, ear and throat.",
       "مريم عباس", 21, 0x64b5f6},
      {"فيلوكس", "Levofloxacin", "Antibiotics", "مضاد حيوي واسع الطيف للالتهابات التنفسية.", "أحمد كريم", 9,
       0xffb74d},
      {"Cardiza", "Bisoprolol", "Cardiovascular Medications", "Beta blocker for blood pressure and angina.",
       "مريم عباس", 14, 0x81c784},
      {"Objection handling", "Selling skills workshop", "Selling Skills",
       "The slides of the yearly workshop: hearing, answering and closing.", "نور الهدى سالم", 30, 0xba68c8},
      {"Vitamax D3", "Cholecalciferol 50000 IU", "Vitamins and Minerals", "Weekly vitamin D for deficiency.",
       "مصطفى عبد الله", 3, 0xfff176},
  };
  Gallery& gallery = backend.state<Gallery>();
  for (const Fixture& fixture : fixtures) {
    GalleryProduct product;
    product.id = gallery.nextId++;
    product.name = QString::fromUtf8(fixture.name);
    product.sci = QString::fromUtf8(fixture.sci);
    product.category = QString::fromUtf8(fixture.category);
    product.description = QString::fromUtf8(fixture.description);
    product.by = QString::fromUtf8(fixture.by);
    product.date = backend.startedAt().addDays(-fixture.daysAgo).toString(kDateTimeFormat);
    // Picture and document share the stem but not the number: the first product gets
    // product1-1.png and product1-2.pdf, the second product2-3.png and product2-4.pdf.
    const QString stem = QStringLiteral("product%1").arg(product.id);
    product.image = store(backend, stem, QStringLiteral("png"), plainPicture(fixture.colour));
    product.file = store(backend, stem, QStringLiteral("pdf"), samplePdf(QByteArray(fixture.sci)));
    gallery.products.append(product);
  }
}

// The large lists' products (--list-records): `records` more under "Antibiotics", the category of
// the demo's Arabic product, added by the four accounts that keep the gallery in turn, one every
// six hours back from the start. They share eight pictures and one document: the files of a
// product that is changed or deleted go only when no other product names them.
void addMany(DemoBackend& backend, int records) {
  // This list, `scientific` and `colours` belong together by position and have eight entries each;
  // one index reads all three, so they must grow or shrink together.
  static const QStringList names = {QStringLiteral("Amoxal"),      QStringLiteral("فيلوكس"),
                                    QStringLiteral("Cefzora"),     QStringLiteral("Azithro"),
                                    QStringLiteral("سيفترياكسون"), QStringLiteral("Clarimax"),
                                    QStringLiteral("Doxilin"),     QStringLiteral("ميروبينيم")};
  static const QStringList scientific = {
      QStringLiteral("Amoxicillin 500 mg"), QStringLiteral("Levofloxacin 750 mg"),
      QStringLiteral("Cefuroxime 1 g"),     QStringLiteral("Azithromycin 250 mg"),
      QStringLiteral("Ceftriaxone 1 g"),    QStringLiteral("Clarithromycin 500 mg"),
      QStringLiteral("Doxycycline 100 mg"), QStringLiteral("Meropenem 1 g")};
  static const QStringList keepers = {QStringLiteral("مصطفى عبد الله"), QStringLiteral("مريم عباس"),
                                      QStringLiteral("أحمد كريم"), QStringLiteral("نور الهدى سالم")};
  static const quint32 colours[] = {0xe57373, 0x64b5f6, 0xffb74d, 0x81c784,
                                    0xba68c8, 0xfff176, 0x4db6ac, 0xa1887f};
  // Stored once before the loop, in the order of the colours, so that the same index also finds a
  // product's picture.
  QStringList pictures;
  for (const quint32 colour : colours)
    pictures << store(backend, QStringLiteral("large"), QStringLiteral("png"), plainPicture(colour));
  const QString document =
      store(backend, QStringLiteral("large"), QStringLiteral("pdf"), samplePdf("Antibiotics"));
  Gallery& gallery = backend.state<Gallery>();
  Dice dice(20260407);
  for (int i = 0; i < records; ++i) {
    // The row of the parallel lists: i = 9 gives kind 1, the second name with its own scientific
    // name and picture.
    const int kind = i % int(names.size());
    GalleryProduct product;
    product.id = gallery.nextId++;
    // The running number keeps the names distinct although only eight words are used; the first
    // product gets 1.
    product.name = QStringLiteral("%1 %2").arg(names.at(kind)).arg(i + 1);
    product.sci = scientific.at(kind);
    product.category = QStringLiteral("Antibiotics");
    product.description = fieldSentences(dice, 1 + dice.below(3));
    // Four keepers go evenly into eight names, so products of one name all have the same keeper.
    product.by = keepers.at(i % keepers.size());
    // Here the newest comes first, unlike on the feedback board: i = 0 lies six hours before the
    // start, i = 3 a full day.
    product.date = backend.startedAt().addSecs(-6LL * 3600 * (i + 1)).toString(kDateTimeFormat);
    product.image = pictures.at(kind);
    product.file = document;
    gallery.products.append(product);
  }
}

// Forgets the file `name` unless a product still names it.
void release(Gallery& gallery, const QString& name) {
  // Looks at both fields of every product. The product that gives up the file must already have
  // lost the name or left the list, or it would be found here and the file would stay.
  for (const GalleryProduct& product : gallery.products)
    if (product.file == name || product.image == name) return;
  gallery.files.remove(name);
}
}  // namespace

void gallery(DemoBackend& backend) {
  addFixtures(backend);
  DemoBackend* demo = &backend;
  // Runs only when large lists are asked for; its products are appended after those already in the
  // gallery.
  backend.onLargeLists([demo](int records) { addMany(*demo, records); });

  backend.on(QStringLiteral("gallery/galleryviewbycategories.php"), kTenant,
             [demo](const DemoBackend::Request&) {
               // The categories are not kept anywhere but gathered from the products, so one
               // appears with its first product and vanishes with its last.
               QStringList categories;
               for (const GalleryProduct& product : demo->state<Gallery>().products)
                 if (!categories.contains(product.category)) categories << product.category;
               // Sorts by character code, which puts Latin names before Arabic ones.
               categories.sort();
               QJsonArray rows;
               for (const QString& category : categories)
                 rows.append(QJsonObject{{"gallery_categories", category}});
               return success(rows);
             });

  backend.on(QStringLiteral("gallery/galleryitemview.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               // An unknown category is no error: the reply is a success with an empty list. The
               // category must match exactly, including case.
               QJsonArray rows;
               for (const GalleryProduct& product : demo->state<Gallery>().products)
                 if (product.category == request.field(QStringLiteral("category")))
                   rows.append(product.row());
               return success(rows);
             });

  backend.on(
      QStringLiteral("gallery/galleryinsert.php"), kTenant, [demo](const DemoBackend::Request& request) {
        // A null part passes through extensionOf() as an empty extension, so a missing file and
        // one of the wrong kind are refused by the same test below.
        const QString document = extensionOf(uploaded(request, QStringLiteral("file")), kDocumentExtensions);
        const QString picture = extensionOf(uploaded(request, QStringLiteral("image")), kPictureExtensions);
        if (!hasTexts(request) || document.isEmpty() || picture.isEmpty()) return failure();
        Gallery& gallery = demo->state<Gallery>();
        GalleryProduct product;
        product.id = gallery.nextId++;
        takeTexts(product, request);
        const QString stem = QStringLiteral("product%1").arg(product.id);
        // The part can be read without a null check, because a non-empty extension was only
        // possible with a part present.
        product.file = store(*demo, stem, document, uploaded(request, QStringLiteral("file"))->bytes);
        product.image = store(*demo, stem, picture, uploaded(request, QStringLiteral("image"))->bytes);
        gallery.products.append(product);
        return success();
      });

  // The change names the files stored now; a new file of either kind takes the old one's place.
  backend.on(
      QStringLiteral("gallery/galleryupdate.php"), kTenant, [demo](const DemoBackend::Request& request) {
        Gallery& gallery = demo->state<Gallery>();
        GalleryProduct* product = productWithId(gallery, request.field(QStringLiteral("id")));
        if (!product || !hasTexts(request)) return failure();
        // Null means that the stored file stays. A part that is there but has an unaccepted
        // extension refuses the whole change, texts included.
        const testing_support::RecordedPart* filePart = uploaded(request, QStringLiteral("file"));
        const testing_support::RecordedPart* imagePart = uploaded(request, QStringLiteral("image"));
        const QString document = extensionOf(filePart, kDocumentExtensions);
        const QString picture = extensionOf(imagePart, kPictureExtensions);
        if ((filePart && document.isEmpty()) || (imagePart && picture.isEmpty())) return failure();
        // The first write; all that can refuse the request lies above.
        takeTexts(*product, request);
        const QString stem = QStringLiteral("product%1").arg(product->id);
        if (filePart) {
          // The new file is stored and named by the product before the old name is released, as
          // release() must no longer find it here. Storing adds to the file hash, not to the
          // product list, so `product` stays valid. A document shared by the large set remains for
          // the others.
          const QString old = std::exchange(product->file, store(*demo, stem, document, filePart->bytes));
          release(gallery, old);
        }
        if (imagePart) {
          const QString old = std::exchange(product->image, store(*demo, stem, picture, imagePart->bytes));
          release(gallery, old);
        }
        return success();
      });

  backend.on(QStringLiteral("gallery/gallerydelete.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               Gallery& gallery = demo->state<Gallery>();
               const GalleryProduct* product = productWithId(gallery, request.field(QStringLiteral("id")));
               if (!product) return failure();
               // The id and both file names are copied out because the removal below leaves
               // `product` pointing at nothing valid.
               const qint64 id = product->id;
               const QString file = product->file;
               const QString image = product->image;
               gallery.products.removeIf([id](const GalleryProduct& p) { return p.id == id; });
               // Only after the product has left the list; before that it would itself keep its
               // files in use.
               release(gallery, file);
               release(gallery, image);
               return success();
             });
}

}  // namespace demo::features
