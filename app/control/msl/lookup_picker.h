#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class AppHost;

// What the pickers of the MSL forms over a cached list share: the reload the user asks for, with
// the flags the picker is drawn from. Each form holds its own pickers, whose flags start false each
// time the form opens.
class LookupPicker : public QObject {
  Q_OBJECT
 public:
  // A reload is running: the picker shows its spinner instead.
  bool loading() const { return m_loading; }
  // This form has reloaded the list once: an empty result then offers no second reload.
  bool reloaded() const { return m_reloaded; }

 signals:
  // `loading` or `reloaded` changed: the form rebuilds the picker.
  void changed();

 protected:
  using Refill = QCoro::Task<> (*)(AppHost& host);
  LookupPicker(AppHost& host, QObject* parent);
  AppHost& host() const { return m_host; }

  // Runs `refill` with the spinner on. The spinner goes when it ends, whatever the outcome: a
  // refill that reached the backend counts as the reload done (a refusal included, which the
  // loader tells of); one that did not (the backend could not be reached, the request failed: the
  // user has been told) leaves the reload on offer, so that it can be tried again without leaving
  // the form.
  QCoro::Task<> reloadWith(Refill refill);

 private:
  static QCoro::Task<> reload(QPointer<LookupPicker> self, Refill refill);

  AppHost& m_host;
  bool m_loading = false;
  bool m_reloaded = false;
};
