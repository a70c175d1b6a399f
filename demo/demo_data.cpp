/*
 * Builds the demo's shared records (users, pharmacies, doctors, products and drug stores) and
 * turns the structured ones into JSON rows. DemoData::build() runs the fixtures in order, because
 * each doctor copies the name and region of a pharmacy in its own zone. Random choices come from
 * Dice objects with fixed seeds, so the order of the draws is part of the data: one draw more or
 * less shifts the values drawn after it. moreUsers() and moreDoctors() make further records whose
 * ids go on from the highest they are given. Records are tied together by the zone's text, not by
 * an id.
 */
#include "demo_data.h"

#include <QJsonValue>
#include <QMap>

#include <algorithm>
#include <tuple>

namespace demo {

namespace {

// Zones are compared by exact text, so the space before the slash in the Baghdad name counts. A
// zone's name must hold no comma, since splitZones() cuts there.
const QString kBasra = QStringLiteral("البصرة");
const QString kBaghdadRusafa = QStringLiteral("بغداد /الرصافة");
const QString kMaysan = QStringLiteral("ميسان");

// Taking a qint64 lets ids, the int rule and the 1 or 0 of a flag all reach the same QJsonValue
// constructor.
QJsonValue number(qint64 value) { return QJsonValue(value); }

// The regions of each zone the doctors and pharmacies are spread over.
QStringList regionsOf(const QString& zone) {
  if (zone == kBasra)
    return {QStringLiteral("العشار"), QStringLiteral("الجزائر"),    QStringLiteral("البراضعية"),
            QStringLiteral("الزبير"), QStringLiteral("أبو الخصيب"), QStringLiteral("القرنة")};
  if (zone == kBaghdadRusafa)
    return {QStringLiteral("الكرادة"),       QStringLiteral("زيونة"),       QStringLiteral("الأعظمية"),
            QStringLiteral("بغداد الجديدة"), QStringLiteral("شارع فلسطين"), QStringLiteral("الغدير")};
  // Every zone that is neither of the two above gets these regions, an empty or unknown one
  // included. The list is thus never empty, and callers may take first() or a remainder by its
  // size.
  return {QStringLiteral("العمارة"), QStringLiteral("المجر الكبير"), QStringLiteral("علي الغربي")};
}

// `index` decides only the script of the name: 2, 5, 8 and so on give a Latin one, the others an
// Arabic one. Both branches make two picks. Names can repeat, as there are 16 x 10 Arabic pairs
// and 10 x 8 Latin ones; a caller that needs them unique sees to it itself.
QString doctorName(Dice& dice, int index) {
  static const QStringList arabicFirst = {
      QStringLiteral("علي"),   QStringLiteral("حسين"), QStringLiteral("محمد"),  QStringLiteral("فاطمة"),
      QStringLiteral("زهراء"), QStringLiteral("كرار"), QStringLiteral("مصطفى"), QStringLiteral("سجاد"),
      QStringLiteral("نور"),   QStringLiteral("رنا"),  QStringLiteral("عمر"),   QStringLiteral("ياسر"),
      QStringLiteral("هدى"),   QStringLiteral("أمير"), QStringLiteral("ليلى"),  QStringLiteral("جعفر")};
  static const QStringList arabicLast = {QStringLiteral("الموسوي"), QStringLiteral("الحسيني"),
                                         QStringLiteral("العبيدي"), QStringLiteral("الربيعي"),
                                         QStringLiteral("الخفاجي"), QStringLiteral("التميمي"),
                                         QStringLiteral("الجبوري"), QStringLiteral("الساعدي"),
                                         QStringLiteral("الزبيدي"), QStringLiteral("البياتي")};
  static const QStringList latinFirst = {"Omar", "Layla", "Ahmed", "Sara",   "Yousif",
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
  // The 1 + steps over Friday at index 0, so the second day is one of the six others and never
  // repeats it.
  if (dice.chance(40)) off << days.at(1 + dice.below(int(days.size()) - 1));
  return off.join(QStringLiteral(", "));
}

// What an account has not filled in yet the backend holds as null.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

}  // namespace

// otpApproved and infoUpdated are not part of the row, so code that needs them must read the
// DemoUser itself. The optional details become null when empty, while name, position, zone, email
// and company stay strings even when empty.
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
      {QStringLiteral("users_image"), textOrNull(image)},
      {QStringLiteral("users_phone"), textOrNull(phone)},
      {QStringLiteral("users_adress"), textOrNull(address)},
      {QStringLiteral("users_birth"), textOrNull(birth)},
      {QStringLiteral("users_hiring"), textOrNull(hiring)},
      // The account was made in the morning of its hiring day; one that has not filled in its
      // details yet has no date.
      {QStringLiteral("users_creation"),
       hiring.isEmpty() ? QJsonValue() : QJsonValue(hiring + QStringLiteral(" 09:00:00"))},
  };
}

// Unlike a user's optional details, empty text here goes out as an empty string and not as null:
// doctors without notes, for example.
QJsonObject DemoDoctor::row() const {
  return {
      {QStringLiteral("survey_id"), number(id)},     {QStringLiteral("survey_name"), name},
      {QStringLiteral("survey_class"), doctorClass}, {QStringLiteral("survey_speciality"), speciality},
      {QStringLiteral("survey_pharmacy"), pharmacy}, {QStringLiteral("survey_region"), region},
      {QStringLiteral("survey_zone"), zone},         {QStringLiteral("survey_day"), day},
      {QStringLiteral("survey_off"), off},           {QStringLiteral("survey_prescribed"), prescribed},
      {QStringLiteral("survey_notes"), notes},       {QStringLiteral("survey_creation"), creation},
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

namespace fixtures {

// The fixed accounts, one for each role or sign-in state the demo shows. The first eight are
// complete; the last three are each held back by one flag, set below by position in the list.
// Inserting an account before them means moving those indexes too.
QList<DemoUser> users() {
  using namespace accounts;
  // Derives the details from the id alone, without dice, so an account keeps its values when
  // others are added. The zone may name several, separated by commas.
  const auto user = [](qint64 id, QString name, QString position, QString zone, QString email, int rule) {
    DemoUser u;
    u.id = id;
    u.name = std::move(name);
    u.position = std::move(position);
    u.zone = std::move(zone);
    u.email = std::move(email);
    u.rule = rule;
    u.image = QStringLiteral("user%1.jpg").arg(id);
    // Eleven characters, as the personal-information form takes a phone number.
    u.phone = QStringLiteral("0780555%1").arg(1000 + id);
    // An account with several zones lives in the first of them: the supervisor of Basra and Maysan
    // gets an address in Basra, in the first region regionsOf() lists for it.
    u.address =
        splitZones(u.zone).value(0) + QStringLiteral(" - ") + regionsOf(splitZones(u.zone).value(0)).first();
    // The steps of 397 and 113 days spread the dates out: id 1 is born on 2 February 1986 and
    // hired on 22 June 2018, id 11 is born on 16 December 1996 and hired on 26 July 2021.
    u.birth = QDate(1985, 1, 1).addDays(id * 397).toString(kDateFormat);
    u.hiring = QDate(2018, 3, 1).addDays(id * 113).toString(kDateFormat);
    return u;
  };
  const QString rep = QStringLiteral("Medical Rep.");
  QList<DemoUser> list{
      user(1, QStringLiteral("سارة علي"), rep, kBasra, kRepresentative, 0),
      user(2, QStringLiteral("حسين كاظم"), rep, kBaghdadRusafa, kRepresentativeBaghdad, 0),
      user(3, QStringLiteral("زينب حسن"), QStringLiteral("Team leader"), kBasra, kTeamLeader, 1),
      user(4, QStringLiteral("علي جاسم"), QStringLiteral("Supervisor"),
           kBasra + QStringLiteral(", ") + kMaysan, kSupervisor, 1),
      user(5, QStringLiteral("مريم عباس"), QStringLiteral("MSL"), kBaghdadRusafa, kMsl, 1),
      user(6, QStringLiteral("أحمد كريم"), QStringLiteral("MSL Junior"), kBasra, kMslJunior, 0),
      user(7, QStringLiteral("نور الهدى سالم"), QStringLiteral("H.R."), kBaghdadRusafa, kHr, 2),
      user(8, QStringLiteral("مصطفى عبد الله"), QStringLiteral("Manager"), kBaghdadRusafa, kManager, 2),
      user(9, QStringLiteral("رقية محمود"), rep, kMaysan, kNotVerified, 0),
      user(10, QStringLiteral("يوسف طارق"), rep, kBasra, kNoPersonalInfo, 0),
      user(11, QStringLiteral("دعاء فاضل"), rep, kBaghdadRusafa, kNotActivated, 0),
  };
  // Index 8 is the account with id 9, as ids start at 1.
  list[8].otpApproved = false;
  // Signed up, but has not yet filled in the personal information the client asks for next.
  DemoUser& newcomer = list[9];
  // The flag and the emptied fields go together: row() then sends null for the image, phone,
  // address and birth date. The reference points into `list`, so nothing may be appended while it
  // is in use.
  newcomer.infoUpdated = false;
  newcomer.image.clear();
  newcomer.phone.clear();
  newcomer.address.clear();
  newcomer.birth.clear();
  // The account with id 11 differs from a complete one only in this flag, which row() sends as 0.
  list[10].approved = false;
  return list;
}

// Uses no dice: names and regions are dealt out in turn. A name occurs once within a zone but
// again in other zones, so a pharmacy's name identifies it only together with its zone.
QList<DemoPharmacy> pharmacies() {
  static const QStringList names = {QStringLiteral("صيدلية الشفاء"),    QStringLiteral("صيدلية الرحمة"),
                                    QStringLiteral("صيدلية النور"),     QStringLiteral("صيدلية الحياة"),
                                    QStringLiteral("صيدلية الأمل"),     QStringLiteral("صيدلية دجلة"),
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
      // The size before the append, plus one, numbers the pharmacies on across the zones: 1 to 8,
      // 9 to 16, then 17 to 20.
      pharmacy.id = list.size() + 1;
      pharmacy.name = names.at(i % names.size());
      pharmacy.zone = share.zone;
      // Basra has 8 pharmacies and 6 regions, so its seventh and eighth go back to the first two
      // regions.
      pharmacy.region = regions.at(i % regions.size());
      list.append(pharmacy);
    }
  }
  return list;
}

// `pharmacies` must hold at least one pharmacy in each of the three zones, since every doctor
// picks one from its own. Ids run on across the zones: 1 to 40, 41 to 80, 81 to 92.
QList<DemoDoctor> doctors(const QList<DemoPharmacy>& pharmacies) {
  static const QStringList classes = {"A", "A+", "B", "B+", "C", "C+", "Z"};
  static const QStringList specialities = {
      "Internal Medicine", "Cardiology", "Pediatrics", "Dermatology",     "Gynecology", "ENT",
      "Orthopedics",       "Neurology",  "Urology",    "General Practice"};
  static const QStringList days = {"Morning", "Evening", "Full time"};
  static const QStringList prescribed = {"Loyal", "Extended Use", "User",
                                         "Trial", "Back to Use",  "Not prescribed"};
  static const QStringList notes = {QString(), QStringLiteral("يفضل الزيارة بعد الساعة السادسة"),
                                    QStringLiteral("Prefers visits after clinic hours"), QString(),
                                    QStringLiteral("طلب عينات في الزيارة القادمة")};
  struct Share {
    QString zone;
    int count;
  };
  const QList<Share> shares{{kBasra, 40}, {kBaghdadRusafa, 40}, {kMaysan, 12}};
  // One Dice serves all zones in turn, so changing the count of an earlier zone also changes the
  // doctors of the later ones.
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
        // The loop ends because the names far outnumber the doctors: a zone of 40 needs 27 Arabic
        // names out of 160 and 13 Latin ones out of 80. A much larger share would run out of names
        // and never leave it; moreDoctors() numbers its names instead.
        doctor.name = doctorName(dice, i);
      } while (taken.contains(doctor.name));
      taken << doctor.name;
      doctor.doctorClass = dice.pick(classes);
      doctor.speciality = dice.pick(specialities);
      // Name and region are taken from the same pharmacy, so a doctor's region is always the one
      // that pharmacy stands in.
      const DemoPharmacy& pharmacy = dice.pick(local);
      doctor.pharmacy = pharmacy.name;
      doctor.region = pharmacy.region;
      doctor.zone = share.zone;
      doctor.day = dice.pick(days);
      doctor.off = joinedOffDays(dice);
      doctor.prescribed = dice.pick(prescribed);
      // Two of the five entries are empty, so about two doctors in five have no notes.
      doctor.notes = dice.pick(notes);
      // Falls between 5 January and 30 December 2025, at an hour from 8 to 17. The dates are fixed
      // and do not follow the moment the demo starts.
      const QDateTime created(QDate(2025, 1, 5).addDays(dice.below(360)),
                              QTime(8 + dice.below(10), dice.below(60), dice.below(60)));
      doctor.creation = created.toString(kDateTimeFormat);
      list.append(doctor);
    }
  }
  return list;
}

// Returns only the new doctors; the caller appends them. When it is called for several zones,
// `existing` must already include the earlier results, or the ids repeat. A second call for the
// same zone starts the same dice and the same numbering, and so gives the same names again.
QList<DemoDoctor> moreDoctors(const QList<DemoDoctor>& existing, const QList<DemoPharmacy>& pharmacies,
                              const QString& zone, int count) {
  static const QStringList classes = {"A", "A+", "B", "B+", "C", "C+", "Z"};
  static const QStringList specialities = {"Internal Medicine", "Cardiology", "Pediatrics", "ENT",
                                           "General Practice"};
  QList<DemoPharmacy> local;
  for (const DemoPharmacy& p : pharmacies)
    if (p.zone == zone) local.append(p);
  // The highest id, not the size of the list, so gaps or another order in `existing` cause no
  // duplicates. An empty list starts at 1.
  qint64 id = 0;
  for (const DemoDoctor& d : existing) id = qMax(id, d.id);
  Dice dice(20261216);
  QList<DemoDoctor> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    DemoDoctor doctor;
    doctor.id = ++id;
    // The number keeps every name of the zone unique.
    doctor.name = doctorName(dice, i) + QStringLiteral(" %1").arg(i + 1);
    doctor.doctorClass = dice.pick(classes);
    doctor.speciality = dice.pick(specialities);
    // A zone without pharmacies is allowed here, unlike in doctors(): pharmacy and region then
    // stay empty.
    if (!local.isEmpty()) {
      const DemoPharmacy& pharmacy = dice.pick(local);
      doctor.pharmacy = pharmacy.name;
      doctor.region = pharmacy.region;
    }
    doctor.zone = zone;
    // The remaining fields are constants and take no draws; off days and notes are left unset.
    doctor.day = QStringLiteral("Morning");
    doctor.prescribed = QStringLiteral("User");
    doctor.creation = QStringLiteral("2025-06-01 09:00:00");
    list.append(doctor);
  }
  return list;
}

// Returns only the new users, with ids following the highest in `existing`. The seed is fixed, so
// for the same arguments the list is the same; `now` affects nothing but the hiring dates.
QList<DemoUser> moreUsers(const QList<DemoUser>& existing, int count, const QDateTime& now) {
  static const QStringList first = {
      QStringLiteral("علي"),   QStringLiteral("حسين"), QStringLiteral("محمد"),  QStringLiteral("فاطمة"),
      QStringLiteral("زهراء"), QStringLiteral("كرار"), QStringLiteral("مصطفى"), QStringLiteral("سجاد"),
      QStringLiteral("نور"),   QStringLiteral("رنا"),  QStringLiteral("عمر"),   QStringLiteral("ياسر"),
      QStringLiteral("هدى"),   QStringLiteral("أمير"), QStringLiteral("ليلى"),  QStringLiteral("جعفر"),
      QStringLiteral("مريم"),  QStringLiteral("حيدر"), QStringLiteral("آيات"),  QStringLiteral("عباس")};
  static const QStringList fathers = {
      QStringLiteral("عبد الرحمن"), QStringLiteral("كاظم"),  QStringLiteral("جاسم"), QStringLiteral("حسن"),
      QStringLiteral("عبد الله"),   QStringLiteral("طارق"),  QStringLiteral("فاضل"), QStringLiteral("سالم"),
      QStringLiteral("محمود"),      QStringLiteral("عدنان"), QStringLiteral("نوري"), QStringLiteral("هادي"),
      QStringLiteral("صادق"),       QStringLiteral("رزاق"),  QStringLiteral("منذر"), QStringLiteral("ستار")};
  static const QStringList families = {QStringLiteral("الموسوي"), QStringLiteral("الحسيني"),
                                       QStringLiteral("العبيدي"), QStringLiteral("الربيعي"),
                                       QStringLiteral("الخفاجي"), QStringLiteral("التميمي"),
                                       QStringLiteral("الجبوري"), QStringLiteral("الساعدي"),
                                       QStringLiteral("الزبيدي"), QStringLiteral("البياتي")};
  const QStringList zones{kBasra, kBaghdadRusafa, kMaysan};
  qint64 id = 0;
  for (const DemoUser& u : existing) id = qMax(id, u.id);
  Dice dice(20260402);
  QList<DemoUser> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    DemoUser u;
    u.id = ++id;
    // Gives 20 x 16 x 10 = 3200 possible names, so long lists repeat some. The id and the email
    // made from it are what tell users apart.
    u.name = QStringLiteral("%1 %2 %3").arg(dice.pick(first), dice.pick(fathers), dice.pick(families));
    u.zone = zones.at(i % zones.size());
    // Every twentieth user leads: i = 19 is a team leader, 39 a supervisor, 59 a team leader
    // again. The others keep DemoUser's default rule.
    if (i % 20 == 19) {
      u.position = i % 40 == 39 ? QStringLiteral("Supervisor") : QStringLiteral("Team leader");
      u.rule = 1;
    } else {
      u.position = QStringLiteral("Medical Rep.");
    }
    u.email = QStringLiteral("user%1@zorv.demo").arg(u.id);
    u.image = QStringLiteral("user%1.jpg").arg(u.id);
    // Padding the id to seven digits keeps the number at eleven characters: id 12 gives
    // 07810000012. The remainder stops an id of eight digits from making it longer.
    u.phone = QStringLiteral("0781%1").arg(u.id % 10000000, 7, 10, QChar(u'0'));
    const QStringList regions = regionsOf(u.zone);
    u.address = u.zone + QStringLiteral(" - ") + regions.at(dice.below(int(regions.size())));
    u.birth = QDate(1975, 1, 1).addDays(dice.below(25 * 365)).toString(kDateFormat);
    // From yesterday back to 3650 days before `now`, so nobody is hired today or in the future.
    u.hiring = now.date().addDays(-1 - dice.below(10 * 365)).toString(kDateFormat);
    // Leaves out i = 9, 19, 29 and so on. The leading positions at 19, 39 and 59 are among them,
    // so the team leaders and supervisors made here are all unapproved.
    u.approved = i % 10 != 9;
    list.append(u);
  }
  return list;
}

QStringList products() {
  return {"Velocor 10 mg",   "Gastrolan 40 mg", "Dermaclin cream",  "Pedifen syrup",   "Neurobal 75 mg",
          "Cardiopril 5 mg", "Osteomax D3",     "Rhinoclear spray", "Glucomet XR 750", "Lipoverin 20 mg",
          "Allerstop 10 mg", "Ferrovit drops",  "Cefzora 1 g",      "Uroflow 0.4 mg",  "Migrafree 50 mg"};
}

QList<DemoDrugStore> drugStores() {
  const QList<QPair<QString, QString>> stores{
      {QStringLiteral("مذخر الرافدين"), kBaghdadRusafa},
      {QStringLiteral("مذخر دجلة"), kBaghdadRusafa},
      {QStringLiteral("مذخر الفرات"), kBaghdadRusafa},
      {QStringLiteral("Al-Mustansiriya Drug Store"), kBaghdadRusafa},
      {QStringLiteral("مذخر البصرة الحديث"), kBasra},
      {QStringLiteral("مذخر الخليج"), kBasra},
      {QStringLiteral("مذخر شط العرب"), kBasra},
      {QStringLiteral("Gulf Medical Supplies"), kBasra},
      {QStringLiteral("مذخر ميسان"), kMaysan},
      {QStringLiteral("مذخر العمارة"), kMaysan},
  };
  QList<DemoDrugStore> list;
  // Ids follow the order of the table above, from 1 to 10, so a store added in the middle
  // renumbers those after it.
  for (const auto& [name, zone] : stores) list.append({list.size() + 1, name, zone});
  return list;
}

}  // namespace fixtures

// Takes `count` draws from the caller's dice, so a different count changes what the caller draws
// next. The same sentence may come up more than once, and a count of 0 gives an empty text.
QString fieldSentences(Dice& dice, int count) {
  static const QStringList sentences = {
      QStringLiteral(
          "The pharmacies of the district ask for the new price list before the end of the month."),
      QStringLiteral("يطلب الطبيب عينات إضافية من الدواء للمرضى المراجعين في العيادة المسائية."),
      QStringLiteral("Two drug stores have run out of the syrup and the next delivery is not expected before "
                     "Thursday."),
      QStringLiteral("تم الاتفاق مع الصيدلية على عرض المنتج في الواجهة لمدة أسبوعين."),
      QStringLiteral("A competitor offers a bonus of ten plus two on every order this week."),
      QStringLiteral("الطبيب غير راضٍ عن تأخر وصول المواد التسويقية الجديدة."),
      QStringLiteral("The doctor wants a scientific meeting with the medical team about the latest study."),
      QStringLiteral("لاحظنا ارتفاع الطلب على المضادات الحيوية في المنطقة خلال الأسبوع الماضي."),
      QStringLiteral("Please check the expiry dates of the samples before they are handed out."),
      QStringLiteral("تحتاج الصيدليات إلى نشرات جديدة باللغة العربية للمرضى."),
      QStringLiteral("The clinic moves to a new address next month; the visits stay on the same days."),
      QStringLiteral("اشتكى أحد المرضى من الطعم، ويقترح الطبيب الشكل الدوائي الآخر."),
  };
  QStringList text;
  for (int i = 0; i < count; ++i) text << dice.pick(sentences);
  return text.join(u' ');
}

// The topic word of a zone, as the client forms topics.
QString topicWord(const QString& zone) {
  if (zone == kBasra) return QStringLiteral("Basra");
  if (zone == kBaghdadRusafa) return QStringLiteral("BaghdadAlRusafa");
  if (zone == kMaysan) return QStringLiteral("Maysan");
  // An unknown zone comes back unchanged, and so does a list such as the supervisor's two zones:
  // split it with splitZones() first and ask for each zone.
  return zone;
}

// A topic keeps letters, digits and '_'; the client turns every other character into '_'.
QString topicText(QString text) {
  for (QChar& c : text) {
    // Only ASCII letters and digits pass, so each Arabic letter becomes '_' as well, and the
    // length stays the same: "Medical Rep." turns into "Medical_Rep_".
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')) c = u'_';
  }
  return text;
}

// For an email known to be in the list; it must match exactly, case included. The reference points
// into `users`, so that list must outlive it. For an address that may be unknown there is
// userByEmail().
const DemoUser& userWithEmail(const QList<DemoUser>& users, const QString& email) {
  const auto found =
      std::find_if(users.cbegin(), users.cend(), [&](const DemoUser& u) { return u.email == email; });
  Q_ASSERT(found != users.cend());
  return *found;
}

DemoData DemoData::build() {
  DemoData data;
  data.users = fixtures::users();
  data.pharmacies = fixtures::pharmacies();
  // Needs the pharmacies made just before.
  data.doctors = fixtures::doctors(data.pharmacies);
  data.products = fixtures::products();
  data.drugStores = fixtures::drugStores();
  return data;
}

// Tolerates spaces around the address and any letter case, as a person may type it. The result is
// null when nobody matches; otherwise it points into `users` and must not be kept while that list
// grows, as it does in DemoBackend::addLargeLists().
const DemoUser* DemoData::userByEmail(const QString& email) const {
  const QString wanted = email.trimmed();
  for (const DemoUser& user : users)
    if (user.email.compare(wanted, Qt::CaseInsensitive) == 0) return &user;
  return nullptr;
}

// Null for an unknown id; the pointer is bound to `users` in the same way as that of
// userByEmail().
const DemoUser* DemoData::userById(qint64 id) const {
  for (const DemoUser& user : users)
    if (user.id == id) return &user;
  return nullptr;
}

// Trims each piece and drops the empty ones: "A, B," gives A and B, and an empty text gives an
// empty list, so callers should not count on a first element.
QStringList splitZones(const QString& zones) {
  QStringList list;
  for (const QString& piece : zones.split(u','))
    if (const QString zone = piece.trimmed(); !zone.isEmpty()) list << zone;
  return list;
}

}  // namespace demo
