#pragma once
// The web search of a product: the search address of a shopping site for a
// description, opened in the user's browser.
#include <QString>
#include <QStringList>

// The sites, in the order of the window's list.
const QStringList& SitesDaBuscaWeb();
// The address that searches `texto` on site `site` (its blanks, those at the
// ends too, become "+" or "-" as the site takes them; characters that would
// end the address's path or query are percent-encoded); empty for an unknown
// site.
QString EnderecoDaBuscaWeb(int site, const QString& texto);
