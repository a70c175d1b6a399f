/*
 * Loads the category rows once at the start, leaving the request's progress, the storing of rows
 * and failures to the base class.
 */
#include "control/gallery/gallery_view_con.h"

#include "control/gallery/gallery_requests.h"

#include "platform/tasks/spawn.h"

GalleryViewCon::GalleryViewCon(AppHost& host, QObject* parent) : GalleryListCon(host, parent) {}

void GalleryViewCon::onInit() { platform::spawn("loading the gallery's categories", getGalleryData()); }

QCoro::Task<> GalleryViewCon::getGalleryData() { return loadRows(gallery_requests::categories()); }
