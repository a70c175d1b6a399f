#pragma once

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

class AppHost;
class RegionListCon;

// What the doctor database's browsing pages share.

// The floating button "Add new Doctor" that opens "/surveyinsertview" on top; its result is not
// waited for (the page below does not reload). Object name "addDoctorButton".
QPushButton* addDoctorButton(AppHost& host);

// The search field of a region list: each change filters the regions shown. Object name
// "regionSearch".
QWidget* regionSearchField(RegionListCon* controller);

// The rows of a zone or region list, one SurveyDesign row per text, drawn lazily; a click on a row
// or Enter on the current one runs `onTap` with its row. Object name `objectName`.
QWidget* surveyDesignList(const QStringList& texts, std::function<void(int row)> onTap,
                          const QString& objectName);
