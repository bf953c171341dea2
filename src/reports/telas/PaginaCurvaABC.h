#pragma once
// The ABC curve panel's page (style, markup and script inline), with
// "<!--DADOS-->" where the host puts its data script.
#include <QString>

QString PaginaCurvaABC();
