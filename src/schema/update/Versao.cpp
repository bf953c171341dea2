/*
 * Turns dotted version text into four numbers, formats them back and orders two versions by the
 * first three.
 */
#include "schema/update/Versao.h"

#include "platform/base/PastaDoPrograma.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {
uint16_t Parte(const QStringList& partes, int i) {
    if (i >= partes.size()) return 0;
    bool ok = false;
    const qlonglong n = partes.at(i).trimmed().toLongLong(&ok);
    // The whole part must be a number: "4.2-beta.1" gives 4, 0 and 1, not 4, 2 and 1.
    if (!ok) return 0;
    // Clamped before the cast, which would otherwise wrap 70000 to 4464.
    return static_cast<uint16_t>(std::clamp<qlonglong>(n, 0, 65535));
}
}

TVersao TVersao::DoTexto(const QString& aTexto) {
    QString t = aTexto.trimmed();
    if (t.isEmpty()) return {};
    if (t.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) t.remove(0, 1);
    const QStringList partes = t.split(QLatin1Char('.'));
    return TVersao{Parte(partes, 0), Parte(partes, 1), Parte(partes, 2), Parte(partes, 3)};
}

TVersao TVersao::DoArquivo(const QString& aArquivo) {
    const QFileInfo info(aArquivo);
    // A path other than the running executable gives the empty version, whatever that file
    // contains.
    if (!info.exists() || info != QFileInfo(PastaDoPrograma::Executavel())) return {};
    return DoTexto(QCoreApplication::applicationVersion());
}

QString TVersao::Texto() const { return QStringLiteral("%1.%2.%3").arg(Maior).arg(Menor).arg(Correcao); }

QString TVersao::Completa() const {
    return QStringLiteral("%1.%2.%3.%4").arg(Maior).arg(Menor).arg(Correcao).arg(Build);
}

int TVersao::Compare(const TVersao& aOutra) const {
    if (Maior != aOutra.Maior) return Maior < aOutra.Maior ? -1 : 1;
    if (Menor != aOutra.Menor) return Menor < aOutra.Menor ? -1 : 1;
    if (Correcao != aOutra.Correcao) return Correcao < aOutra.Correcao ? -1 : 1;
    return 0;
}
