/*
 * Lays a page over the content area as measured at construction.
 */
#include "songinfo/InfoPages.h"

InfoPage::InfoPage(InfoWindow* window, QWidget* content) : QWidget(content), window_(window) {
  setGeometry(content->rect());
  setAttribute(Qt::WA_NoSystemBackground, true);
}
