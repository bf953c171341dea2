#include "platform/base/Excecao.h"
#include "schema/localcopy/EstadoModoLocal.h"

#include <QFile>
#include <QSaveFile>

namespace ModoLocalInterno {
TChaves LerSecao(const QString& arquivo, const QString& secao) {
    TChaves r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    bool dentro = false;
    for (QString linha : texto.split('\n')) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(';')) continue;
        if (linha.startsWith('[')) {
            const int fim = linha.indexOf(']');
            dentro = fim > 0 && linha.mid(1, fim - 1).trimmed().compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int igual = linha.indexOf('=');
        if (dentro && igual > 0) r.append({linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()});
    }
    return r;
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
