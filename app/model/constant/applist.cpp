/*
 * Supplies the fixed choices as function-local statics, so C++ builds each table once, even with
 * several threads calling, and later calls return a reference to the same constant object. The
 * zone pairs are the one source for two other methods: zonesList() copies their names and
 * translatedZone() searches them, so a zone added there reaches both. The remaining tables stand
 * alone. Entries are plain text and Qt compares them exactly, case and spaces included.
 */
#include "model/constant/applist.h"

// Each pair holds the Arabic zone name first and its Latin word second. The Latin words are
// written without spaces, as in "SalahAlDin". The two Baghdad names have a space before the slash
// and none after it, and a lookup must pass them in just that form.
const QList<QPair<QString, QString>>& AppList::translatedZones() {
  static const QList<QPair<QString, QString>> table = {
      {QStringLiteral("بغداد /الرصافة"), QStringLiteral("BaghdadAlRusafa")},
      {QStringLiteral("بغداد /الكرخ"), QStringLiteral("BaghdadAlKarkh")},
      {QStringLiteral("البصرة"), QStringLiteral("Basra")},
      {QStringLiteral("نينوى"), QStringLiteral("Nineveh")},
      {QStringLiteral("أربيل"), QStringLiteral("Erbil")},
      {QStringLiteral("النجف"), QStringLiteral("Najaf")},
      {QStringLiteral("الناصرية"), QStringLiteral("Nasiriyah")},
      {QStringLiteral("كركوك"), QStringLiteral("Kirkuk")},
      {QStringLiteral("الأنبار"), QStringLiteral("Anbar")},
      {QStringLiteral("ديالى"), QStringLiteral("Diyala")},
      {QStringLiteral("السماوة"), QStringLiteral("Samawah")},
      {QStringLiteral("الديوانية"), QStringLiteral("Diwaniyah")},
      {QStringLiteral("ميسان"), QStringLiteral("Maysan")},
      {QStringLiteral("واسط"), QStringLiteral("Wasit")},
      {QStringLiteral("صلاح الدين"), QStringLiteral("SalahAlDin")},
      {QStringLiteral("دهوك"), QStringLiteral("Duhok")},
      {QStringLiteral("السليمانية"), QStringLiteral("Sulaymaniyah")},
      {QStringLiteral("بابل"), QStringLiteral("Babylon")},
      {QStringLiteral("كربلاء"), QStringLiteral("Karbala")},
  };
  return table;
}

const QStringList& AppList::zonesList() {
  // The lambda runs on the spot, which lets the list be filled in a loop and still be constant.
  // The first call also builds the pair table if nothing has read it yet.
  static const QStringList list = [] {
    QStringList zones;
    // Keeps the first half of each pair, so index i here and index i in translatedZones() are the
    // same zone.
    for (const auto& [zone, topic] : translatedZones()) zones << zone;
    return zones;
  }();
  return list;
}

// Walks the pairs from the top and returns a copy of the first match's second half. "البصرة" gives
// "Basra", but passing "Basra" gives nothing, because Latin words are not searched. With a
// duplicated name the earlier pair would win.
std::optional<QString> AppList::translatedZone(const QString& zone) {
  for (const auto& [name, topic] : translatedZones())
    if (name == zone) return topic;
  // An empty text also ends here, since no pair has an empty name.
  return std::nullopt;
}

const QStringList& AppList::activityTypeList() {
  static const QStringList list = {QStringLiteral("Event"), QStringLiteral("RTD")};
  return list;
}

// Alphabetical apart from "Other Issues", which is kept last as the catch-all. The remarks in
// parentheses belong to the entries; a text without them no longer equals its entry.
const QStringList& AppList::feedbackCategory() {
  static const QStringList list = {
      QStringLiteral("Competitor Bonus or Discount"),
      QStringLiteral("Counterfeit Medicines or Through a source other than Zemrani Pharma"),
      QStringLiteral("Doctor Complaining"),
      QStringLiteral("Drug Store Price Issue"),
      QStringLiteral("Inside Activity"),
      QStringLiteral("Marketing Materials"),
      QStringLiteral("Out of Stock (market opportunity)"),
      QStringLiteral("Outside Activity"),
      QStringLiteral("Pharmacovigilance Report"),
      QStringLiteral("Pharmacy Price Issue"),
      QStringLiteral("Price Change/Price Update"),
      QStringLiteral("Scientific Activity (subscription scientific program)"),
      QStringLiteral("Other Issues"),
  };
  return list;
}

// Not fully sorted: "Anesthetics" follows the names beginning with "Anti", so a binary search over
// this list could miss entries. "Selling Skills" and "Studies" are topics among the drug groups,
// so an entry cannot be assumed to name a kind of medicine.
const QStringList& AppList::categoryList() {
  static const QStringList list = {
      QStringLiteral("Analgesics"),
      QStringLiteral("Antiallergics"),
      QStringLiteral("Antiasthmatics"),
      QStringLiteral("Antibiotics"),
      QStringLiteral("Anticoagulants and Thrombolytics"),
      QStringLiteral("Anticonvulsants"),
      QStringLiteral("Antidepressants"),
      QStringLiteral("Antiemetics"),
      QStringLiteral("Antimalarials"),
      QStringLiteral("Antipsychotics"),
      QStringLiteral("Antivirals and Antifungals"),
      QStringLiteral("Anesthetics"),
      QStringLiteral("Cardiovascular Medications"),
      QStringLiteral("Dermatological Medications"),
      QStringLiteral("Endocrine Medications"),
      QStringLiteral("Gastrointestinal Medications"),
      QStringLiteral("Hormonal Therapies"),
      QStringLiteral("Immunosuppressants"),
      QStringLiteral("Metabolic Medications"),
      QStringLiteral("Muscle Relaxants"),
      QStringLiteral("Oncology"),
      QStringLiteral("Ophthalmic Medications"),
      QStringLiteral("Otic Medications"),
      QStringLiteral("Respiratory Medications"),
      QStringLiteral("Sedatives and Hypnotics"),
      QStringLiteral("Selling Skills"),
      QStringLiteral("Studies"),
      QStringLiteral("Supplement"),
      QStringLiteral("Urological Medications"),
      QStringLiteral("Vitamins and Minerals"),
  };
  return list;
}

// A fixed range of texts, not numbers, and independent of the clock. A year outside 2024 to 2030
// is absent until it is added here, and a numeric year has to be turned into text before it is
// compared.
const QStringList& AppList::yearsList() {
  static const QStringList list = {QStringLiteral("2024"), QStringLiteral("2025"), QStringLiteral("2026"),
                                   QStringLiteral("2027"), QStringLiteral("2028"), QStringLiteral("2029"),
                                   QStringLiteral("2030")};
  return list;
}

// Quarter n sits at index n - 1, so "Q3" is at index 2.
const QStringList& AppList::quartileList() {
  static const QStringList list = {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"),
                                   QStringLiteral("Q4")};
  return list;
}

const QStringList& AppList::trainingType() {
  static const QStringList list = {QStringLiteral("Training"), QStringLiteral("Role Play")};
  return list;
}

const QStringList& AppList::responseList() {
  static const QStringList list = {QStringLiteral("Reminder"), QStringLiteral("Positive"),
                                   QStringLiteral("Negative"), QStringLiteral("Need more follow-up")};
  return list;
}

// Not interchangeable with needsList(): this one has "Team Leader" with a capital L, the other
// "Team leader", and an exact comparison treats them as different. "Alone" and "Medical Rep."
// appear only here.
const QStringList& AppList::vistedList() {
  static const QStringList list = {QStringLiteral("Alone"),       QStringLiteral("Medical Rep."),
                                   QStringLiteral("Team Leader"), QStringLiteral("Supervisor"),
                                   QStringLiteral("MSL"),         QStringLiteral("Manager")};
  return list;
}

// "None" is an ordinary entry, distinct from an empty text. "MSL" and "MSL Junior" are separate
// choices, so a prefix test for the first would also accept the second.
const QStringList& AppList::needsList() {
  static const QStringList list = {QStringLiteral("None"),       QStringLiteral("Team leader"),
                                   QStringLiteral("Supervisor"), QStringLiteral("MSL"),
                                   QStringLiteral("MSL Junior"), QStringLiteral("Manager")};
  return list;
}

const QStringList& AppList::drStatus() {
  static const QStringList list = {QStringLiteral("Loyal"),       QStringLiteral("Extended Use"),
                                   QStringLiteral("User"),        QStringLiteral("Trial"),
                                   QStringLiteral("Back to Use"), QStringLiteral("Not prescribed")};
  return list;
}

// The week runs from Friday to Thursday, so an index is not Qt's day number, where Monday is 1 and
// Sunday 7. The index is (day + 2) % 7: Friday, 5, gives 0 and Monday, 1, gives 3. Sunday and
// Wednesday are spelled with a plain alif, so a spelling with hamza does not match.
const QStringList& AppList::dayOff() {
  static const QStringList list = {QStringLiteral("الجمعة"),   QStringLiteral("السبت"),
                                   QStringLiteral("الاحد"),    QStringLiteral("الاثنين"),
                                   QStringLiteral("الثلاثاء"), QStringLiteral("الاربعاء"),
                                   QStringLiteral("الخميس")};
  return list;
}

// Returns three time-of-day choices; despite its name it tests nothing.
const QStringList& AppList::exists() {
  static const QStringList list = {QStringLiteral("Morning"), QStringLiteral("Evening"),
                                   QStringLiteral("Full time")};
  return list;
}

// The order is not strictly alphabetical: "Radiology" stands before "E. N. T" and "Oncology" after
// "Pharmacy". Match whole entries, because "Oncology" is also part of "Medical Oncology" and
// "Biochemistry" part of "Medical Biochemistry". The dots and spaces in "E. N. T" and "G. P."
// count in a comparison.
const QStringList& AppList::specialityList() {
  static const QStringList list = {
      QStringLiteral("Anatomical Pathology"),
      QStringLiteral("Anesthesiology"),
      QStringLiteral("Biochemistry"),
      QStringLiteral("Biology"),
      QStringLiteral("Cardiology"),
      QStringLiteral("CardioThoracic Surgery"),
      QStringLiteral("Clinical Immunology"),
      QStringLiteral("Clinical Pathology"),
      QStringLiteral("Dermatology"),
      QStringLiteral("Dentist"),
      QStringLiteral("Radiology"),
      QStringLiteral("E. N. T"),
      QStringLiteral("Emergency Medicine"),
      QStringLiteral("Endocrinology"),
      QStringLiteral("Family Medicine"),
      QStringLiteral("G. P."),
      QStringLiteral("Gastroenterology"),
      QStringLiteral("General Surgery"),
      QStringLiteral("Geriatric Medicine"),
      QStringLiteral("Gynecology"),
      QStringLiteral("Hematology"),
      QStringLiteral("Internal Medicine"),
      QStringLiteral("Medical Biochemistry"),
      QStringLiteral("Medical Genetics"),
      QStringLiteral("Medical Microbiology"),
      QStringLiteral("Medical Oncology"),
      QStringLiteral("Medical technician"),
      QStringLiteral("Nephrology"),
      QStringLiteral("Neurology"),
      QStringLiteral("Neurosurgery"),
      QStringLiteral("Ophthalmology"),
      QStringLiteral("Orthopedic"),
      QStringLiteral("Pediatrics"),
      QStringLiteral("Physical Medicine"),
      QStringLiteral("Plastic Surgery"),
      QStringLiteral("Psychiatry"),
      QStringLiteral("Pharmacy"),
      QStringLiteral("Oncology"),
      QStringLiteral("Respirology"),
      QStringLiteral("Rheumatology"),
      QStringLiteral("Urology"),
  };
  return list;
}

// Each plain letter comes before its plus form, so the index is not a ranking with plus first. A
// prefix test for "A" would also accept "A+".
const QStringList& AppList::classList() {
  static const QStringList list = {QStringLiteral("A"),  QStringLiteral("A+"), QStringLiteral("B"),
                                   QStringLiteral("B+"), QStringLiteral("C"),  QStringLiteral("C+"),
                                   QStringLiteral("Z")};
  return list;
}

// "Sick Leave" has a capital L where the other entries have "leave", and comparisons must keep
// that. VacationModel::fromJson does not check its reason against this list, so a row may carry
// another text.
const QStringList& AppList::vacationReasonList() {
  static const QStringList list = {QStringLiteral("Conference leave"), QStringLiteral("Emergency leave"),
                                   QStringLiteral("Meeting leave"), QStringLiteral("Ordinary leave"),
                                   QStringLiteral("Sick Leave")};
  return list;
}
