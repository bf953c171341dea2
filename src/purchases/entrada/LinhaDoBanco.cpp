#include "purchases/entrada/LinhaDoBanco.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

namespace LinhaDoBanco {
QList<TLinha> Ler(TDados& d, const QString& sql, const QVariantMap& parametros) {
    TConsulta q(d.Conexao, sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it) q.Param(it.key()) = it.value();
    q.Abrir();
    QList<TLinha> r;
    const QStringList nomes = q.NomesDosCampos();
    for (; !q.Eof(); q.Proximo()) {
        TLinha l;
        for (int i = 0; i < nomes.size(); ++i) l.insert(nomes[i].toUpper(), q.Campo(i).Valor());
        r.append(l);
    }
    return r;
}

void Inserir(TDados& d, const QString& tabela, const TLinha& linha) {
    QStringList colunas, valores;
    for (auto it = linha.begin(); it != linha.end(); ++it) {
        colunas << it.key();
        valores << QLatin1Char(':') + it.key();
    }
    TConsulta q(d.Conexao, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(','), valores.join(',')));
    for (auto it = linha.begin(); it != linha.end(); ++it) q.Param(it.key()) = it.value();
    q.Executar();
}

void Atualizar(TDados& d, const QString& tabela, const QString& chave, const QVariant& valor, const TLinha& colunas) {
    if (colunas.isEmpty()) return;
    QStringList sets;
    for (auto it = colunas.begin(); it != colunas.end(); ++it) sets << it.key() + QStringLiteral(" = :") + it.key();
    TConsulta q(d.Conexao, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :CHAVE__").arg(tabela, sets.join(','), chave));
    for (auto it = colunas.begin(); it != colunas.end(); ++it) q.Param(it.key()) = it.value();
    q.Param(QStringLiteral("CHAVE__")) = valor;
    q.Executar();
}

Decimal Dec(const TLinha& l, const char* coluna) { return TCampo::ComoDecimal(l.value(QLatin1String(coluna))); }
QString Txt(const TLinha& l, const char* coluna) { return TCampo::ComoTexto(l.value(QLatin1String(coluna))).trimmed(); }
int Int(const TLinha& l, const char* coluna) { return static_cast<int>(TCampo::ComoInt64(l.value(QLatin1String(coluna)))); }
}  // namespace LinhaDoBanco
