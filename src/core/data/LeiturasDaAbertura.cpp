#include "core/data/LeiturasDaAbertura.h"

#include <vector>

namespace {
// Filled while the program's objects are made, before main: read only after.
std::vector<const char*>& Registro() {
    static std::vector<const char*> textos;
    return textos;
}
}

TLeituraDaAbertura::TLeituraDaAbertura(const char* sql) : m_sql(sql) { Registro().push_back(sql); }

QStringList LeiturasDaAbertura() {
    QStringList r;
    for (const char* sql : Registro()) r << QString::fromUtf8(sql);
    return r;
}
