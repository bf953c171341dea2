/*
 * Keeps connection parameters as an ordered list of name and value pairs, and turns it into text,
 * back from text, or into the address the client library opens. Definir is the way in for DeTexto
 * too, so a name appears once, whatever its case.
 */
#include "platform/db/ParametrosConexao.h"

#include <QRegularExpression>
#include <QStringList>

QString TParametrosConexao::Valor(const QString& nome) const {
    for (const auto& p : m_itens)
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) return p.second;
    // A missing name and a blank value look the same here; Tem tells them apart.
    return {};
}

void TParametrosConexao::Definir(const QString& nome, const QString& valor) {
    for (auto& p : m_itens)
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) {
            // The entry keeps its place and the spelling of its name; only the value changes.
            p.second = valor;
            return;
        }
    m_itens.append({nome, valor});
}

bool TParametrosConexao::Tem(const QString& nome) const {
    for (const auto& p : m_itens)
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TParametrosConexao::Remover(const QString& nome) {
    m_itens.removeIf([&](const auto& p) { return p.first.compare(nome, Qt::CaseInsensitive) == 0; });
}

QString TParametrosConexao::ComoTexto() const {
    QStringList linhas;
    for (const auto& p : m_itens) linhas << p.first + '=' + p.second;
    return linhas.join(QStringLiteral("\r\n"));
}

TParametrosConexao TParametrosConexao::DeTexto(const QString& texto) {
    TParametrosConexao r;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        // Cuts at the first "=", so "Password=a=b" gives the value "a=b". Lines without "=" or
        // with nothing before it are skipped. The value keeps its spaces, and a repeated name
        // takes the last value.
        const int i = l.indexOf('=');
        if (i <= 0) continue;
        r.Definir(l.left(i).trimmed(), l.mid(i + 1));
    }
    return r;
}

QString TParametrosConexao::EnderecoDeConexao() const {
    const QString servidor = Valor(QStringLiteral("Server")).trimmed();
    const QString banco = Valor(QStringLiteral("Database")).trimmed();
    if (servidor.isEmpty()) return banco;
    bool ok = false;
    int porta = Valor(QStringLiteral("Port")).trimmed().toInt(&ok);
    // A missing, non-numeric, zero or negative port becomes Firebird's usual 3050: server "caixa"
    // and database "/d/loja.fdb" give "caixa/3050:/d/loja.fdb".
    if (!ok || porta <= 0) porta = 3050;
    return QStringLiteral("%1/%2:%3").arg(servidor).arg(porta).arg(banco);
}
