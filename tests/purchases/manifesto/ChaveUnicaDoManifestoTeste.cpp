// A database from before the received notes' key was unique: the migration
// merges each key's copies into its oldest row, keeping the situation furthest
// along and a downloaded XML, then refuses a second row of a key.
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <gtest/gtest.h>

namespace {
QString Um(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

QString Chave(char digito) { return QString(44, QLatin1Char(digito)); }
}  // namespace

TEST(ChaveUnicaDoManifesto, BancoAntigoComChavesRepetidasFicaComUmaLinhaPorChave) {
    TBancoMigrado banco;
    auto c = banco.Conectar();
    ExecutarScript(*c, "alter table NFE_MANIFESTO drop constraint UQ_NFE_MANIFESTO_CHAVE;"
                       "alter sequence GEN_NFE_MANIFESTO_ID restart with 0;"
                       "delete from SCHEMA_MIGRACAO where ID = '20261228_13_65_01_nfe_manifesto_chave_unica';");
    struct TLinha {
        int codigo;
        char chave;
        const char* situacao;
        const char* xml;
    };
    // Key 1: pending, manifested, pending with the XML; key 2: made a purchase,
    // then an awareness copy with the XML; key 3 alone.
    const TLinha antigas[] = {{1, '1', "P", nullptr}, {5, '1', "M", nullptr}, {7, '1', "P", "<nfeProc>1</nfeProc>"},
                              {2, '2', "C", nullptr}, {3, '2', "A", "<nfeProc>2</nfeProc>"}, {4, '3', "D", nullptr}};
    for (const TLinha& l : antigas) {
        TConsulta q(*c, "insert into NFE_MANIFESTO (CODIGO, CHAVE, SITUACAO, FK_EMPRESA, XML) values (:C, :K, :S, 1, :X)");
        q.Param("C").ComoInteiro(l.codigo);
        q.Param("K").ComoTexto(Chave(l.chave));
        q.Param("S").ComoTexto(QLatin1String(l.situacao));
        if (l.xml) q.Param("X").ComoTexto(QLatin1String(l.xml));
        else q.Param("X").Nulo();
        q.Executar();
    }

    EXPECT_EQ(PrepararEsquemaCompleto(*c), 0);

    const struct {
        char chave;
        const char* esperado;   // CODIGO|SITUACAO|XML of the one row left
    } casos[] = {{'1', "1|M|<nfeProc>1</nfeProc>"}, {'2', "2|C|<nfeProc>2</nfeProc>"}, {'3', "4|D|"}};
    for (const auto& k : casos)
        EXPECT_EQ(Um(*c, QStringLiteral("select list(CODIGO || '|' || SITUACAO || '|' || coalesce(XML, '')) from NFE_MANIFESTO "
                                        "where CHAVE = '%1'").arg(Chave(k.chave))),
                  QLatin1String(k.esperado))
            << k.chave;
    EXPECT_EQ(Um(*c, "select count(*) from NFE_MANIFESTO"), "3");
    // New codes start past the highest one left.
    EXPECT_EQ(Um(*c, "select gen_id(GEN_NFE_MANIFESTO_ID, 0) from RDB$DATABASE"), "4");
    EXPECT_THROW(ExecutarScript(*c, QStringLiteral("insert into NFE_MANIFESTO (CODIGO, CHAVE, SITUACAO, FK_EMPRESA) values "
                                                   "(9, '%1', 'P', 1);").arg(Chave('3'))),
                 std::exception);
}
