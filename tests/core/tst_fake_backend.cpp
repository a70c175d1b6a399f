#include <QTest>
class Placeholder : public QObject {
  Q_OBJECT
};
QTEST_GUILESS_MAIN(Placeholder)
#include "tst_fake_backend.moc"
