#pragma once
#include "core/log/Rastro.h"

#include <QStringList>

// Calls that reached the stand-in trace ("evento: mensagem").
QStringList& RastrosRegistrados();
