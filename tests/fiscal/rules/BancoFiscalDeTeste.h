#pragma once
// A migrated database shared by a suite of fiscal-rule tests, with helpers to
// put products and official IBS/CBS classes in it.
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"

#include <memory>

namespace BancoFiscalDeTeste {
inline std::unique_ptr<TBancoMigrado> g_banco;
inline std::unique_ptr<TConexao> g_con;

inline void Abrir() {
    g_banco = std::make_unique<TBancoMigrado>();
    g_con = g_banco->Conectar();
}
inline void Fechar() {
    g_con.reset();
    g_banco.reset();
}
inline void Sql(const QString& sql) { TConsulta(*g_con, sql).Executar(); }

// A product with its IBS/CBS class (none when empty) and NCM 22030000;
// `extra` is a SET list for the other columns.
inline void Produto(int codigo, const QString& classe, const QString& extra = {}) {
    Sql(QStringLiteral("UPDATE OR INSERT INTO PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, CCLASSTRIB, "
                       "NCM_NBS) VALUES (1, %1, 'PRODUTO %1', 1, CURRENT_DATE, %2, '22030000')")
            .arg(codigo)
            .arg(classe.isEmpty() ? QStringLiteral("NULL") : "'" + classe + "'"));
    if (!extra.isEmpty()) Sql(QStringLiteral("UPDATE PRODUTO SET %1 WHERE CODIGO = %2").arg(extra).arg(codigo));
}

// One class row: CST from its first digits, both reductions, documents, validity end.
inline void Classe(const QString& classe, const QString& red, const QString& nfe, const QString& nfce,
                   const QString& fim = QStringLiteral("NULL"), const QString& extra = {}) {
    Sql(QStringLiteral("UPDATE OR INSERT INTO CCLASSTRIB_OFICIAL (CCLASSTRIB, CST_IBSCBS, PREDIBS, PREDCBS, IND_NFE, "
                       "IND_NFCE, DFIMVIG) VALUES ('%1', '%2', %3, %3, %4, %5, %6) MATCHING (CCLASSTRIB)")
            .arg(classe, classe.left(3), red, nfe, nfce, fim));
    if (!extra.isEmpty())
        Sql(QStringLiteral("UPDATE CCLASSTRIB_OFICIAL SET %1 WHERE CCLASSTRIB = '%2'").arg(extra, classe));
}
} // namespace BancoFiscalDeTeste
