#include "core/connection/ArquivoIni.h"

#include <QFile>
#include <QStringList>

namespace {
QString SemAspas(const QString& valor) {
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        return valor.mid(1, valor.size() - 2);
    return valor;
}
}

QList<QPair<QString, QString>> LerParesDaSecao(const QString& arquivo, const QString& secao) {
    QList<QPair<QString, QString>> pares;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return pares;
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
        if (dentro && igual > 0) pares.append({linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()});
    }
    return pares;
}

TSecaoIni TSecaoIni::Ler(const QString& arquivo, const QString& secao) {
    TSecaoIni r;
    for (const auto& [nome, valor] : LerParesDaSecao(arquivo, secao)) {
        const QString chave = nome.toLower();
        if (!r.m_valores.contains(chave)) r.m_valores.insert(chave, SemAspas(valor));
    }
    return r;
}

bool TSecaoIni::Tem(const QString& chave) const { return m_valores.contains(chave.toLower()); }

QString TSecaoIni::Valor(const QString& chave, const QString& padrao) const {
    return m_valores.value(chave.toLower(), padrao);
}
