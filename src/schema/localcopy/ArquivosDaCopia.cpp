#include "core/connection/ArquivoIni.h"
#include "platform/base/Excecao.h"
#include "schema/localcopy/EstadoModoLocal.h"

#include <QFile>
#include <QSaveFile>

namespace ModoLocalInterno {
TChaves LerSecao(const QString& arquivo, const QString& secao) {
    // A file that is there but cannot be read is an error, never "no keys":
    // writing the section back would drop every key it holds.
    QFile f(arquivo);
    if (f.exists() && !f.open(QIODevice::ReadOnly))
        throw Excecao(QStringLiteral("nao leu ") + arquivo + QStringLiteral(": ") + f.errorString());
    return LerParesDaSecao(arquivo, secao);
}

void GravarSecao(const QString& arquivo, const QString& secao, const TChaves& chaves) {
    if (chaves.isEmpty()) {
        if (QFile::exists(arquivo) && !QFile::remove(arquivo))
            throw Excecao(QStringLiteral("nao apagou ") + arquivo);
        return;
    }
    QString texto = '[' + secao + QStringLiteral("]\r\n");
    for (const auto& [chave, valor] : chaves) texto += chave + '=' + valor + QStringLiteral("\r\n");
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) throw Excecao(QStringLiteral("nao abriu ") + arquivo + QStringLiteral(": ") + f.errorString());
    f.write(texto.toUtf8());
    if (!f.commit()) throw Excecao(QStringLiteral("nao gravou ") + arquivo + QStringLiteral(": ") + f.errorString());
}
}
