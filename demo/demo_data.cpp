#include "demo_data.h"

#include <QJsonValue>
#include <QMap>

#include <algorithm>
#include <tuple>

namespace demo {

namespace {

const QString kBasra = QStringLiteral("البصرة");
const QString kBaghdadRusafa = QStringLiteral("بغداد /الرصافة");
const QString kMaysan = QStringLiteral("ميسان");

// A small generator of our own: the standard distributions may give other numbers on another
// library version, and the fixtures must come out the same on every start.
class Dice {
 public:
  explicit Dice(quint32 seed) : m_state(seed) {}

  int below(int n) {
    m_state = m_state * 1664525u + 1013904223u;
    return int((m_state >> 8) % quint32(n));
  }
  bool chance(int percent) { return below(100) < percent; }
  template <class List>
  const auto& pick(const List& list) {
    return list.at(below(int(list.size())));
  }

 private:
  quint32 m_state;
};

QJsonValue number(qint64 value) { return QJsonValue(value); }

// The regions of each zone the doctors and pharmacies are spread over.
QStringList regionsOf(const QString& zone) {
  if (zone == kBasra)
    return {QStringLiteral("العشار"), QStringLiteral("الجزائر"), QStringLiteral("البراضعية"),
            QStringLiteral("الزبير"), QStringLiteral("أبو الخصيب"), QStringLiteral("القرنة")};
  if (zone == kBaghdadRusafa)
    return {QStringLiteral("الكرادة"), QStringLiteral("زيونة"), QStringLiteral("الأعظمية"),
            QStringLiteral("بغداد الجديدة"), QStringLiteral("شارع فلسطين"), QStringLiteral("الغدير")};
  return {QStringLiteral("العمارة"), QStringLiteral("المجر الكبير"), QStringLiteral("علي الغربي")};
}

QString doctorName(Dice& dice, int index) {
  static const QStringList arabicFirst = {
      QStringLiteral("علي"),  QStringLiteral("حسين"), QStringLiteral("محمد"), QStringLiteral("فاطمة"),
      QStringLiteral("زهراء"), QStringLiteral("كرار"), QStringLiteral("مصطفى"), QStringLiteral("سجاد"),
      QStringLiteral("نور"),  QStringLiteral("رنا"),  QStringLiteral("عمر"),  QStringLiteral("ياسر"),
      QStringLiteral("هدى"),  QStringLiteral("أمير"), QStringLiteral("ليلى"), QStringLiteral("جعفر")};
  static const QStringList arabicLast = {
      QStringLiteral("الموسوي"), QStringLiteral("الحسيني"), QStringLiteral("العبيدي"),
      QStringLiteral("الربيعي"), QStringLiteral("الخفاجي"), QStringLiteral("التميمي"),
      QStringLiteral("الجبوري"), QStringLiteral("الساعدي"), QStringLiteral("الزبيدي"),
      QStringLiteral("البياتي")};
  static const QStringList latinFirst = {"Omar", "Layla", "Ahmed", "Sara", "Yousif",
                                         "Hiba", "Karim", "Dina",  "Haider", "Noor"};
  static const QStringList latinLast = {"Al-Mousawi", "Al-Rubaie", "Al-Tamimi", "Hassan",
                                        "Kadhim",     "Jawad",     "Saleh",     "Al-Obaidi"};
  // About one doctor in three is written in Latin letters, as the shared database has them.
  if (index % 3 == 2) return QStringLiteral("Dr. %1 %2").arg(dice.pick(latinFirst), dice.pick(latinLast));
  return QStringLiteral("د. %1 %2").arg(dice.pick(arabicFirst), dice.pick(arabicLast));
}

QString joinedOffDays(Dice& dice) {
  static const QStringList days = {QStringLiteral("الجمعة"),   QStringLiteral("السبت"),
                                   QStringLiteral("الأحد"),    QStringLiteral("الاثنين"),
                                   QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء"),
                                   QStringLiteral("الخميس")};
  // Friday is off nearly everywhere; some clinics close a second day.
  QStringList off{days.first()};
  if (dice.chance(40)) off << days.at(1 + dice.below(int(days.size()) - 1));
  return off.join(QStringLiteral(", "));
}

// The topic word of a zone, as the client forms topics.
QString topicWord(const QString& zone) {
  if (zone == kBasra) return QStringLiteral("Basra");
  if (zone == kBaghdadRusafa) return QStringLiteral("BaghdadAlRusafa");
  if (zone == kMaysan) return QStringLiteral("Maysan");
  return zone;
}

// A topic keeps letters, digits and '_'; the client turns every other character into '_'.
QString topicText(QString text) {
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')) c = u'_';
  }
  return text;
}

const DemoUser& userWithEmail(const QList<DemoUser>& users, const QString& email) {
  const auto found =
      std::find_if(users.cbegin(), users.cend(), [&](const DemoUser& u) { return u.email == email; });
  Q_ASSERT(found != users.cend());
  return *found;
}

}  // namespace

QJsonObject DemoUser::row() const {
  return {
      {QStringLiteral("users_id"), number(id)},
      {QStringLiteral("users_name"), name},
      {QStringLiteral("users_position"), position},
      {QStringLiteral("users_zone"), zone},
      {QStringLiteral("users_email"), email},
      {QStringLiteral("users_rule"), number(rule)},
      {QStringLiteral("users_company"), company},
      {QStringLiteral("users_approved"), number(approved ? 1 : 0)},
      {QStringLiteral("users_image"), image},
      {QStringLiteral("users_phone"), phone},
      {QStringLiteral("users_address"), address},
      {QStringLiteral("users_birth"), birth},
      {QStringLiteral("users_hiring"), hiring},
  };
}

QJsonObject DemoUser::listRow() const {
  return {
      {QStringLiteral("users_id"), number(id)},
      {QStringLiteral("users_name"), name},
      {QStringLiteral("users_zone"), zone},
  };
}

QJsonObject DemoDoctor::row() const {
  return {
      {QStringLiteral("survey_id"), number(id)},
      {QStringLiteral("survey_name"), name},
      {QStringLiteral("survey_class"), doctorClass},
      {QStringLiteral("survey_speciality"), speciality},
      {QStringLiteral("survey_pharmacy"), pharmacy},
      {QStringLiteral("survey_region"), region},
      {QStringLiteral("survey_zone"), zone},
      {QStringLiteral("survey_day"), day},
      {QStringLiteral("survey_off"), off},
      {QStringLiteral("survey_prescribed"), prescribed},
      {QStringLiteral("survey_notes"), notes},
      {QStringLiteral("survey_creation"), creation},
  };
}

QJsonObject DemoDrugStore::row() const {
  return {
      {QStringLiteral("drugstore_id"), number(id)},
      {QStringLiteral("drugstore_name"), name},
      {QStringLiteral("drugstore_zone"), zone},
  };
}

QJsonObject DemoPharmacy::row() const {
  return {
      {QStringLiteral("pharmacy_id"), number(id)},
      {QStringLiteral("pharmacy_name"), name},
      {QStringLiteral("pharmacy_zone"), zone},
      {QStringLiteral("pharmacy_region"), region},
  };
}

QJsonObject DemoNotification::row() const {
  return {
      {QStringLiteral("notification_id"), number(id)},
      {QStringLiteral("notification_timestamp"), timestamp},
      {QStringLiteral("notification_title"), title},
      {QStringLiteral("notification_body"), body},
      {QStringLiteral("notification_topic"), topic},
      {QStringLiteral("notification_content"), content},
      {QStringLiteral("notification_type"), type},
      {QStringLiteral("notification_page"), page},
  };
}

QJsonObject DemoReport::row() const {
  const QString separator = QStringLiteral(", ");
  return {
      {QStringLiteral("report_id"), number(id)},
      {QStringLiteral("dr_id"), number(doctorId)},
      {QStringLiteral("report_timestamp"), timestamp},
      {QStringLiteral("report_fieldate"), fieldDate},
      {QStringLiteral("report_drname"), doctorName},
      {QStringLiteral("report_class"), doctorClass},
      {QStringLiteral("report_speciality"), speciality},
      {QStringLiteral("report_pharmacy"), pharmacy},
      {QStringLiteral("report_region"), region},
      {QStringLiteral("report_zone"), zone},
      {QStringLiteral("report_sequence"), sequence},
      {QStringLiteral("report_items"), products.join(separator)},
      {QStringLiteral("report_responses"), responses.join(separator)},
      {QStringLiteral("report_visited"), visitedWith},
      {QStringLiteral("report_needs"), needs},
      {QStringLiteral("report_issue_description"), issue},
      {QStringLiteral("report_note"), note},
      {QStringLiteral("users_id"), number(userId)},
      {QStringLiteral("report_usersname"), userName},
  };
}

namespace fixtures {

QList<DemoUser> users() {
  using namespace accounts;
  const auto user = [](qint64 id, QString name, QString position, QString zone, QString email, int rule) {
    DemoUser u;
    u.id = id;
    u.name = std::move(name);
    u.position = std::move(position);
    u.zone = std::move(zone);
    u.email = std::move(email);
    u.rule = rule;
    u.image = QStringLiteral("user%1.jpg").arg(id);
    u.phone = QStringLiteral("0780 555 %1").arg(1000 + id);
    u.address = splitZones(u.zone).value(0) + QStringLiteral(" - ") + regionsOf(splitZones(u.zone).value(0)).first();
    u.birth = QDate(1985, 1, 1).addDays(id * 397).toString(kDateFormat);
    u.hiring = QDate(2018, 3, 1).addDays(id * 113).toString(kDateFormat);
    return u;
  };
  const QString rep = QStringLiteral("Medical Rep.");
  QList<DemoUser> list{
      user(1, QStringLiteral("سارة علي"), rep, kBasra, kRepresentative, 0),
      user(2, QStringLiteral("حسين كاظم"), rep, kBaghdadRusafa, kRepresentativeBaghdad, 0),
      user(3, QStringLiteral("زينب حسن"), QStringLiteral("Team leader"), kBasra, kTeamLeader, 1),
      user(4, QStringLiteral("علي جاسم"), QStringLiteral("Supervisor"), kBasra + QStringLiteral(", ") + kMaysan,
           kSupervisor, 1),
      user(5, QStringLiteral("مريم عباس"), QStringLiteral("MSL"), kBaghdadRusafa, kMsl, 1),
      user(6, QStringLiteral("أحمد كريم"), QStringLiteral("MSL Junior"), kBasra, kMslJunior, 0),
      user(7, QStringLiteral("نور الهدى سالم"), QStringLiteral("H.R."), kBaghdadRusafa, kHr, 2),
      user(8, QStringLiteral("مصطفى عبد الله"), QStringLiteral("Manager"), kBaghdadRusafa, kManager, 2),
      user(9, QStringLiteral("رقية محمود"), rep, kMaysan, kNotVerified, 0),
      user(10, QStringLiteral("يوسف طارق"), rep, kBasra, kNoPersonalInfo, 0),
      user(11, QStringLiteral("دعاء فاضل"), rep, kBaghdadRusafa, kNotActivated, 0),
  };
  list[8].otpApproved = false;
  // Signed up, but has not yet filled in the personal information the client asks for next.
  DemoUser& newcomer = list[9];
  newcomer.infoUpdated = false;
  newcomer.image.clear();
  newcomer.phone.clear();
  newcomer.address.clear();
  newcomer.birth.clear();
  list[10].approved = false;
  return list;
}

QList<DemoPharmacy> pharmacies() {
  static const QStringList names = {
      QStringLiteral("صيدلية الشفاء"), QStringLiteral("صيدلية الرحمة"), QStringLiteral("صيدلية النور"),
      QStringLiteral("صيدلية الحياة"), QStringLiteral("صيدلية الأمل"),  QStringLiteral("صيدلية دجلة"),
      QStringLiteral("Al-Razi Pharmacy"), QStringLiteral("Ibn Sina Pharmacy")};
  struct Share {
    QString zone;
    int count;
  };
  const QList<Share> shares{{kBasra, 8}, {kBaghdadRusafa, 8}, {kMaysan, 4}};
  QList<DemoPharmacy> list;
  for (const Share& share : shares) {
    const QStringList regions = regionsOf(share.zone);
    for (int i = 0; i < share.count; ++i) {
      DemoPharmacy pharmacy;
      pharmacy.id = list.size() + 1;
      pharmacy.name = names.at(i % names.size());
      pharmacy.zone = share.zone;
      pharmacy.region = regions.at(i % regions.size());
      list.append(pharmacy);
    }
  }
  return list;
}

QList<DemoDoctor> doctors(const QList<DemoPharmacy>& pharmacies) {
  static const QStringList classes = {"A", "A+", "B", "B+", "C", "C+", "Z"};
  static const QStringList specialities = {"Internal Medicine", "Cardiology", "Pediatrics",  "Dermatology",
                                           "Gynecology",        "ENT",        "Orthopedics", "Neurology",
                                           "Urology",           "General Practice"};
  static const QStringList days = {"Morning", "Evening", "Full time"};
  static const QStringList prescribed = {"Loyal", "Extended Use", "User", "Trial", "Back to Use", "Not prescribed"};
  static const QStringList notes = {QString(), QStringLiteral("يفضل الزيارة بعد الساعة السادسة"),
                                    QStringLiteral("Prefers visits after clinic hours"), QString(),
                                    QStringLiteral("طلب عينات في الزيارة القادمة")};
  struct Share {
    QString zone;
    int count;
  };
  const QList<Share> shares{{kBasra, 40}, {kBaghdadRusafa, 40}, {kMaysan, 12}};
  Dice dice(20260101);
  QList<DemoDoctor> list;
  for (const Share& share : shares) {
    QList<DemoPharmacy> local;
    for (const DemoPharmacy& p : pharmacies)
      if (p.zone == share.zone) local.append(p);
    QStringList taken;
    for (int i = 0; i < share.count; ++i) {
      DemoDoctor doctor;
      doctor.id = list.size() + 1;
      // Names are unique within a zone: the daily report picks a doctor by name.
      do {
        doctor.name = doctorName(dice, i);
      } while (taken.contains(doctor.name));
      taken << doctor.name;
      doctor.doctorClass = dice.pick(classes);
      doctor.speciality = dice.pick(specialities);
      const DemoPharmacy& pharmacy = dice.pick(local);
      doctor.pharmacy = pharmacy.name;
      doctor.region = pharmacy.region;
      doctor.zone = share.zone;
      doctor.day = dice.pick(days);
      doctor.off = joinedOffDays(dice);
      doctor.prescribed = dice.pick(prescribed);
      doctor.notes = dice.pick(notes);
      const QDateTime created(QDate(2025, 1, 5).addDays(dice.below(360)),
                              QTime(8 + dice.below(10), dice.below(60), dice.below(60)));
      doctor.creation = created.toString(kDateTimeFormat);
      list.append(doctor);
    }
  }
  return list;
}

QStringList products() {
  return {"Velocor 10 mg",   "Gastrolan 40 mg",  "Dermaclin cream", "Pedifen syrup",    "Neurobal 75 mg",
          "Cardiopril 5 mg", "Osteomax D3",      "Rhinoclear spray", "Glucomet XR 750", "Lipoverin 20 mg",
          "Allerstop 10 mg", "Ferrovit drops",   "Cefzora 1 g",      "Uroflow 0.4 mg",  "Migrafree 50 mg"};
}

QList<DemoDrugStore> drugStores() {
  const QList<QPair<QString, QString>> stores{
      {QStringLiteral("مذخر الرافدين"), kBaghdadRusafa},  {QStringLiteral("مذخر دجلة"), kBaghdadRusafa},
      {QStringLiteral("مذخر الفرات"), kBaghdadRusafa},    {QStringLiteral("Al-Mustansiriya Drug Store"), kBaghdadRusafa},
      {QStringLiteral("مذخر البصرة الحديث"), kBasra},     {QStringLiteral("مذخر الخليج"), kBasra},
      {QStringLiteral("مذخر شط العرب"), kBasra},          {QStringLiteral("Gulf Medical Supplies"), kBasra},
      {QStringLiteral("مذخر ميسان"), kMaysan},            {QStringLiteral("مذخر العمارة"), kMaysan},
  };
  QList<DemoDrugStore> list;
  for (const auto& [name, zone] : stores) list.append({list.size() + 1, name, zone});
  return list;
}

QList<DemoNotification> notifications(const QList<DemoUser>& users, const QDateTime& now) {
  const DemoUser& rep = userWithEmail(users, accounts::kRepresentative);
  const DemoUser& other = userWithEmail(users, accounts::kRepresentativeBaghdad);
  const QString position = topicText(QString(rep.position).remove(u' '));
  struct Item {
    qint64 agoMinutes;
    QString topic;
    QString title;
    QString body;
    QString content;
  };
  // The representative's topics, and a few of other people's that a fetch for it must leave out.
  const QList<Item> items{
      {60 * 24 * 20, kTenant, "Annual meeting", "The annual meeting moves to the Basra office.",
       "The annual meeting of all teams will take place in the Basra office."},
      {60 * 24 * 4, kTenant + QString::number(rep.rule), "Daily reports",
       "Please send your daily reports before 8 PM.", "Reports sent after 8 PM are counted for the next day."},
      {60 * 24 * 3, kTenant + topicWord(rep.zone) + position, "New product samples",
       QStringLiteral("وصلت عينات Velocor 10 mg إلى مكتب البصرة"), "Pick up your samples from the office this week."},
      {60 * 24 * 2 + 30, kTenant + position, "Call targets", "This month's call targets are in the plan.",
       "Every representative has 12 calls a day as the target this month."},
      {60 * 24 * 2, QStringLiteral("user") + QString::number(other.id), "Vacation approved",
       "Your vacation request was approved.", "Enjoy your days off."},
      {60 * 24 + 120, QStringLiteral("user") + QString::number(rep.id), "Vacation approved",
       "Your vacation request was approved.", QStringLiteral("تمت الموافقة على طلب الإجازة")},
      {60 * 24, kTenant + topicWord(other.zone), "Zone meeting", "Baghdad Al-Rusafa meeting on Sunday.",
       "The zone meeting is on Sunday at 10 AM."},
      {60 * 20, kTenant + topicWord(rep.zone), QStringLiteral("اجتماع المنطقة"),
       QStringLiteral("اجتماع فريق البصرة يوم الأحد"), QStringLiteral("الاجتماع في الساعة العاشرة صباحاً")},
      {60 * 5, kTenant + QStringLiteral("2"), "Vacation Request", "New vacation has been requested",
       "A vacation request waits for approval."},
      {90, kTenant, "Welcome", "Welcome to the Velmora demo.", "Everything here is demo data."},
  };
  QList<DemoNotification> list;
  // Listed oldest first, so that ids grow with time as the backend's do.
  for (const Item& item : items) {
    DemoNotification n;
    n.id = list.size() + 1;
    n.timestamp = now.addSecs(-60 * item.agoMinutes).toString(kDateTimeFormat);
    n.title = item.title;
    n.body = item.body;
    n.topic = item.topic;
    n.content = item.content;
    n.type = QStringLiteral("none");
    n.page = QStringLiteral("none");
    list.append(n);
  }
  return list;
}

QList<DemoNotification> arrivals(const DemoUser& user, const QDateTime& at) {
  const QString firstName = user.name.section(u' ', 0, 0);
  const QString zone = splitZones(user.zone).value(0);
  struct Item {
    QString title;
    QString body;
    QString content;
  };
  const QList<Item> items{
      {QStringLiteral("Welcome back"), QStringLiteral("Good to see you again, %1.").arg(firstName),
       QStringLiteral("Your visits of today are in the plan.")},
      {QStringLiteral("New doctors in your zone"), QStringLiteral("Two doctors were added in %1.").arg(zone),
       QStringLiteral("Open the survey of your zone to see them.")},
      {QStringLiteral("تذكير"), QStringLiteral("لا تنس إرسال تقارير اليوم قبل الساعة الثامنة مساءً"),
       QStringLiteral("Reports sent after 8 PM are counted for the next day.")},
  };
  QList<DemoNotification> list;
  for (const Item& item : items) {
    DemoNotification n;
    n.timestamp = at.toString(kDateTimeFormat);
    n.title = item.title;
    n.body = item.body;
    n.topic = QStringLiteral("user") + QString::number(user.id);
    n.content = item.content;
    n.type = QStringLiteral("none");
    n.page = QStringLiteral("none");
    list.append(n);
  }
  return list;
}

QList<DemoReport> reports(const QList<DemoUser>& users, const QList<DemoDoctor>& doctors,
                          const QStringList& products, const QDateTime& now) {
  static const QStringList responses = {"Reminder", "Positive", "Negative", "Need more follow-up"};
  static const QStringList notes = {QString(), QStringLiteral("الطبيب مهتم بالمنتج الجديد"),
                                    QStringLiteral("Follow up next week"), QString()};
  const DemoUser& leader = userWithEmail(users, accounts::kTeamLeader);
  const QList<const DemoUser*> reps{&userWithEmail(users, accounts::kRepresentative),
                                    &userWithEmail(users, accounts::kRepresentativeBaghdad)};
  Dice dice(20260301);
  QList<DemoReport> list;
  // Calls so far on one doctor by one representative in one month.
  QMap<std::tuple<qint64, qint64, int>, int> callsInMonth;
  for (int back = 30; back >= 1; --back) {
    const QDate day = now.date().addDays(-back);
    if (day.dayOfWeek() == Qt::Friday) continue;  // the weekly day off
    for (const DemoUser* rep : reps) {
      QList<const DemoDoctor*> local;
      for (const DemoDoctor& d : doctors)
        if (d.zone == rep->zone) local.append(&d);
      const int calls = 3 + dice.below(3);
      QTime at(9, 0);
      for (int call = 0; call < calls; ++call) {
        at = at.addSecs(60 * (40 + dice.below(50)));
        const DemoDoctor& doctor = *dice.pick(local);
        DemoReport r;
        r.id = list.size() + 1;
        r.userId = rep->id;
        r.userName = rep->name;
        r.doctorId = doctor.id;
        r.fieldDate = day.toString(kDateFormat);
        r.timestamp = QDateTime(day, at).toString(kDateTimeFormat);
        r.doctorName = doctor.name;
        r.doctorClass = doctor.doctorClass;
        r.speciality = doctor.speciality;
        r.pharmacy = doctor.pharmacy;
        r.region = doctor.region;
        r.zone = doctor.zone;
        r.sequence = QString::number(++callsInMonth[{rep->id, doctor.id, day.month()}]) + QStringLiteral(" times");
        const int count = 1 + dice.below(3);
        while (r.products.size() < count) {
          const QString product = dice.pick(products);
          if (!r.products.contains(product)) r.products << product;
        }
        for (int i = 0; i < count; ++i) r.responses << dice.pick(responses);
        r.visitedWith = rep->zone == leader.zone && dice.chance(25) ? QStringLiteral("Team Leader") : QStringLiteral("Alone");
        if (rep->zone == leader.zone && dice.chance(10)) {
          r.needs = QStringLiteral("Team leader, ") + leader.name;
          r.issue = QStringLiteral("The doctor asks for a scientific meeting");
        } else {
          r.needs = QStringLiteral("None");
        }
        r.note = r.responses.contains(QStringLiteral("Negative")) || r.responses.contains(QStringLiteral("Need more follow-up"))
                     ? QStringLiteral("Follow up next week")
                     : dice.pick(notes);
        list.append(r);
      }
    }
  }
  return list;
}

}  // namespace fixtures

DemoData DemoData::build(const QDateTime& now) {
  DemoData data;
  data.users = fixtures::users();
  data.pharmacies = fixtures::pharmacies();
  data.doctors = fixtures::doctors(data.pharmacies);
  data.products = fixtures::products();
  data.drugStores = fixtures::drugStores();
  data.notifications = fixtures::notifications(data.users, now);
  data.reports = fixtures::reports(data.users, data.doctors, data.products, now);
  return data;
}

const DemoUser* DemoData::userByEmail(const QString& email) const {
  const QString wanted = email.trimmed();
  for (const DemoUser& user : users)
    if (user.email.compare(wanted, Qt::CaseInsensitive) == 0) return &user;
  return nullptr;
}

const DemoUser* DemoData::userById(qint64 id) const {
  for (const DemoUser& user : users)
    if (user.id == id) return &user;
  return nullptr;
}

qint64 DemoData::nextNotificationId() const {
  qint64 last = 0;
  for (const DemoNotification& n : notifications) last = std::max(last, n.id);
  return last + 1;
}

void DemoData::raiseArrivals(const DemoUser& user, const QDateTime& at) {
  for (DemoNotification n : fixtures::arrivals(user, at)) {
    n.id = nextNotificationId();
    notifications.append(n);
  }
}

QStringList splitZones(const QString& zones) {
  QStringList list;
  for (const QString& piece : zones.split(u','))
    if (const QString zone = piece.trimmed(); !zone.isEmpty()) list << zone;
  return list;
}

}  // namespace demo
