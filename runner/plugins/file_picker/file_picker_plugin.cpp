/*
 * Opens the desktop's file dialog for a "pickFiles" call and answers that call when the dialog
 * closes. handle() checks all arguments before it makes a dialog, so a refused call shows nothing.
 * The reply is held by the handler of the dialog's finished signal, while m_dialog marks the
 * plugin as busy until the dialog is destroyed. Only one dialog can be open at a time.
 */
#include "plugins/file_picker/file_picker_plugin.h"

#include "plugins/common/plugin_channel.h"

#include "engine/plugin_channels.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariantList>

namespace {
const QStringList kImageExtensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};

// "Images (*.png *.PNG ...)": the dialog's patterns match the letters' case as written.
QString filter(const QString& label, const QStringList& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) {
    patterns << QStringLiteral("*.") + extension.toLower();
    // "jpg" gives "*.jpg" and "*.JPG"; "123" reads the same in both cases and gives one pattern,
    // not a duplicate.
    if (extension.toLower() != extension.toUpper()) patterns << QStringLiteral("*.") + extension.toUpper();
  }
  return QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
}

// The path is made absolute, so it does not depend on the working directory; the size is in bytes.
QVariantMap describe(const QString& path) {
  const QFileInfo file(path);
  return {{QStringLiteral("path"), file.absoluteFilePath()},
          {QStringLiteral("name"), file.fileName()},
          {QStringLiteral("size"), file.size()}};
}
}  // namespace

FilePickerPlugin::FilePickerPlugin(ParentWindow parentWindow, QObject* parent)
    : QObject(parent), m_parentWindow(std::move(parentWindow)) {}

FilePickerPlugin* FilePickerPlugin::registerWith(engine::Channels& channels, QObject* owner,
                                                 ParentWindow parentWindow) {
  // The owner deletes the plugin; the channel holds only a guarded pointer to it.
  auto* plugin = new FilePickerPlugin(std::move(parentWindow), owner);
  plugin_channel::bind(channels, engine::plugin_channels::kFilePicker, plugin);
  return plugin;
}

// An empty list and nothing mean different things: "any" gives an empty list, and handle() then
// sets no filter, while nothing makes the call fail. "custom" with "pdf" gives the single filter
// "Files (*.pdf *.PDF)".
std::optional<QStringList> FilePickerPlugin::nameFilters(const QVariantMap& arguments) {
  const QVariant type = arguments.value(QStringLiteral("type"), QStringLiteral("any"));
  if (type.typeId() != QMetaType::QString) return std::nullopt;
  if (type.toString() == QLatin1String("any")) return QStringList();
  if (type.toString() == QLatin1String("image"))
    return QStringList{filter(QStringLiteral("Images"), kImageExtensions)};
  if (type.toString() != QLatin1String("custom")) return std::nullopt;
  // Letters and digits only: anything else would change the dialog's pattern syntax.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
  QStringList extensions;
  const QVariant given = arguments.value(QStringLiteral("allowedExtensions"));
  // A list may arrive as either type; a single text is refused rather than taken as a list of one.
  if (given.typeId() != QMetaType::QVariantList && given.typeId() != QMetaType::QStringList)
    return std::nullopt;
  for (const QVariant& item : given.toList()) {
    if (item.typeId() != QMetaType::QString || !plain.match(item.toString()).hasMatch()) return std::nullopt;
    extensions << item.toString();
  }
  // "custom" without an extension would make a filter with no pattern in it, so it counts as
  // invalid.
  if (extensions.isEmpty()) return std::nullopt;
  return QStringList{filter(QStringLiteral("Files"), extensions)};
}

void FilePickerPlugin::handle(const QString& method, const QVariant& arguments,
                              const engine::ChannelReply& reply) {
  if (method != QLatin1String("pickFiles")) return reply.notImplemented();
  // Checked before the arguments, so a second call gets this error even when its arguments are
  // wrong too.
  if (m_dialog)
    return reply.error(QStringLiteral("already_active"), QStringLiteral("a file dialog is open already"));
  const QVariantMap args = arguments.toMap();
  const std::optional<QStringList> filters = nameFilters(args);
  const QVariant multiple = args.value(QStringLiteral("allowMultiple"), false);
  const QVariant title = args.value(QStringLiteral("dialogTitle"), QString());
  if (!filters || multiple.typeId() != QMetaType::Bool || title.typeId() != QMetaType::QString)
    return reply.error(QStringLiteral("invalid-arguments"),
                       QStringLiteral("type any, image or custom with extensions of letters and digits; "
                                      "allowMultiple a boolean; dialogTitle a text"));

  auto* dialog = new QFileDialog(m_parentWindow ? m_parentWindow() : nullptr, title.toString());
  dialog->setObjectName(QStringLiteral("filePickerDialog"));
  // Destroying the dialog also empties m_dialog, which lets the next call in; a dialog only hidden
  // would keep the plugin busy.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(multiple.toBool() ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!filters->isEmpty()) dialog->setNameFilters(*filters);
  // Answered once, when the dialog closes; a dialog destroyed unanswered fails the call ("no reply").
  connect(dialog, &QFileDialog::finished, dialog, [dialog, reply](int result) {
    // Cancelling is not an error: the caller gets a null value, which it can tell from a list of
    // files.
    if (result != QDialog::Accepted) return reply.success(QVariant());
    QVariantList files;
    for (const QString& path : dialog->selectedFiles()) files.append(describe(path));
    reply.success(files);
  });
  m_dialog = dialog;
  // Not exec(): the event loop the application runs on goes on while the dialog is open.
  dialog->open();
  // Sent last, so a listener finds the dialog open and dialog() already returning it.
  emit dialogOpened(dialog);
}
