#pragma once

#include <QChar>
#include <QFont>
#include <QString>

// Glyphs of the Material Icons font (Debian's fonts-material-design-icons-iconfont), by their names
// in that font.
namespace AppIcons {
inline constexpr char16_t kArrowCircleLeft = 0xEAA7;       // arrow_circle_left
inline constexpr char16_t kArrowCircleRight = 0xEAAA;      // arrow_circle_right
inline constexpr char16_t kHome = 0xE88A;                  // home
inline constexpr char16_t kEditNote = 0xE745;              // edit_note
inline constexpr char16_t kEdit = 0xE3C9;                  // edit
inline constexpr char16_t kAdd = 0xE145;                   // add
inline constexpr char16_t kSearch = 0xE8B6;                // search
inline constexpr char16_t kNotifications = 0xE7F4;         // notifications
inline constexpr char16_t kArrowDropDown = 0xE5C5;         // arrow_drop_down
inline constexpr char16_t kClose = 0xE5CD;                 // close
inline constexpr char16_t kCheckCircle = 0xE86C;           // check_circle
inline constexpr char16_t kError = 0xE000;                 // error
inline constexpr char16_t kInfo = 0xE88E;                  // info
inline constexpr char16_t kWarning = 0xE002;               // warning
inline constexpr char16_t kHelp = 0xE887;                  // help
inline constexpr char16_t kCancel = 0xE5C9;                // cancel
inline constexpr char16_t kPerson = 0xE7FD;                // person
inline constexpr char16_t kLogout = 0xE9BA;                // logout
inline constexpr char16_t kDarkMode = 0xE51C;              // dark_mode
inline constexpr char16_t kLightMode = 0xE518;             // light_mode
inline constexpr char16_t kShare = 0xE80D;                 // share
inline constexpr char16_t kMail = 0xE158;                  // mail
inline constexpr char16_t kPhone = 0xE0CD;                 // phone
inline constexpr char16_t kCalendarToday = 0xE935;         // calendar_today
inline constexpr char16_t kVisibility = 0xE8F4;            // visibility
inline constexpr char16_t kVisibilityOff = 0xE8F5;         // visibility_off
inline constexpr char16_t kRefresh = 0xE5D5;               // refresh
inline constexpr char16_t kExpandMore = 0xE5CF;            // expand_more
inline constexpr char16_t kChevronRight = 0xE5CC;          // chevron_right
inline constexpr char16_t kChevronLeft = 0xE5CB;           // chevron_left
inline constexpr char16_t kDelete = 0xE872;                // delete
inline constexpr char16_t kSettings = 0xE8B8;              // settings
inline constexpr char16_t kLocationOn = 0xE0C8;            // location_on
inline constexpr char16_t kMedicalServices = 0xF109;       // medical_services
inline constexpr char16_t kLocalPharmacy = 0xE550;         // local_pharmacy
inline constexpr char16_t kDescription = 0xE873;           // description
inline constexpr char16_t kInventory = 0xE179;             // inventory
inline constexpr char16_t kEventNote = 0xE616;             // event_note
inline constexpr char16_t kBeachAccess = 0xEB3E;           // beach_access
inline constexpr char16_t kFeedback = 0xE87F;              // feedback
inline constexpr char16_t kPhotoLibrary = 0xE413;          // photo_library
inline constexpr char16_t kChecklist = 0xE6B1;             // checklist
inline constexpr char16_t kAnalytics = 0xEF3E;             // analytics
inline constexpr char16_t kGroups = 0xF233;                // groups
inline constexpr char16_t kPersonSearch = 0xF106;          // person_search
inline constexpr char16_t kAssignment = 0xE85D;            // assignment
inline constexpr char16_t kUploadFile = 0xE9FC;            // upload_file
inline constexpr char16_t kDownload = 0xF090;              // download
inline constexpr char16_t kPictureAsPdf = 0xE415;          // picture_as_pdf
inline constexpr char16_t kAttachFile = 0xE226;            // attach_file
inline constexpr char16_t kThumbUp = 0xE8DC;               // thumb_up
inline constexpr char16_t kAccessTime = 0xE192;            // access_time
inline constexpr char16_t kBadge = 0xEA67;                 // badge
inline constexpr char16_t kWork = 0xE8F9;                  // work
inline constexpr char16_t kEmail = 0xE0BE;                 // email
inline constexpr char16_t kLock = 0xE897;                  // lock
inline constexpr char16_t kAccountCircle = 0xE853;         // account_circle
inline constexpr char16_t kStar = 0xE838;                  // star
inline constexpr char16_t kDone = 0xE876;                  // done
inline constexpr char16_t kClear = 0xE14C;                 // clear
inline constexpr char16_t kFilterList = 0xE152;            // filter_list
inline constexpr char16_t kMoreVert = 0xE5D4;              // more_vert
inline constexpr char16_t kSchool = 0xE80C;                // school
inline constexpr char16_t kScience = 0xEA4B;               // science
inline constexpr char16_t kStore = 0xE8D1;                 // store
inline constexpr char16_t kPlace = 0xE55F;                 // place
inline constexpr char16_t kMap = 0xE55B;                   // map
inline constexpr char16_t kReport = 0xE160;                // report
inline constexpr char16_t kQuiz = 0xF04C;                  // quiz
inline constexpr char16_t kCircle = 0xEF4A;                // circle
inline constexpr char16_t kCheckBox = 0xE834;              // check_box
inline constexpr char16_t kCheckBoxOutlineBlank = 0xE835;  // check_box_outline_blank
inline constexpr char16_t kPersonAdd = 0xE7FE;             // person_add
inline constexpr char16_t kApps = 0xE5C3;                  // apps
inline constexpr char16_t kDashboard = 0xE871;             // dashboard
inline constexpr char16_t kHistory = 0xE889;               // history
inline constexpr char16_t kContactMail = 0xE0D0;           // contact_mail
inline constexpr char16_t kInfoOutline = 0xE88F;           // info_outline
inline constexpr char16_t kContacts = 0xE0BA;              // contacts
inline constexpr char16_t kToday = 0xE8DF;                 // today
inline constexpr char16_t kTrendingUp = 0xE8E5;            // trending_up
inline constexpr char16_t kBarChart = 0xE26B;              // bar_chart
inline constexpr char16_t kInsertChart = 0xE24B;           // insert_chart
inline constexpr char16_t kNoteAdd = 0xE89C;               // note_add
inline constexpr char16_t kTaskAlt = 0xE2E6;               // task_alt
inline constexpr char16_t kAlarm = 0xE855;                 // alarm
inline constexpr char16_t kModeEditOutline = 0xF035;       // mode_edit_outline
inline constexpr char16_t kNotificationsNone = 0xE7F5;     // notifications_none
inline constexpr char16_t kNotificationsActive = 0xE7F7;   // notifications_active

inline QString glyph(char16_t codePoint) { return QString(QChar(codePoint)); }

// Registers the icon font's TrueType file with the application before its first use. The package
// installs the font three times (TrueType, WOFF and WOFF2) and the system's font list may offer
// the WOFF2 file first, which is decompressed at every start (several milliseconds); the family
// stays the system's when the TrueType file is not installed. Once, on the UI thread.
void loadFont();

inline QString family() { return QStringLiteral("Material Icons"); }

inline QFont font(int pixelSize) {
  QFont f(family());
  f.setPixelSize(pixelSize);
  return f;
}
}  // namespace AppIcons

// Glyphs of the home screen and its settings tab.
namespace AppIcons {
inline constexpr char16_t kSend = 0xE163;            // send
inline constexpr char16_t kCall = 0xE0B0;            // call
inline constexpr char16_t kStorage = 0xE1DB;         // storage
inline constexpr char16_t kPoll = 0xE801;            // poll
inline constexpr char16_t kShoppingCart = 0xE8CC;    // shopping_cart
inline constexpr char16_t kFamilyRestroom = 0xF1A2;  // family_restroom
inline constexpr char16_t kManageAccounts = 0xF02E;  // manage_accounts
inline constexpr char16_t kMedication = 0xF033;      // medication
}  // namespace AppIcons
