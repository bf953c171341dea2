/*
 * Each function here writes the SQL of one list into the caller's query and binds its parameters,
 * leaving the opening to the caller. The product search gathers its conditions and their values
 * side by side, since a placeholder must be in the text before a value can be bound to it.
 */
#include "pos/PesquisaPDV.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasPDV.h"

#include <QStringList>

void PrepararPesquisaDetalhada(TDados& d, const TFiltroPesquisaDetalhada& f, const TConfigPDV& config, TConsulta& q) {
    QStringList condicoes = {QStringLiteral("P.EMPRESA = :EMP"), QStringLiteral("P.ATIVO = 'S'")};
    QList<QPair<QString, QString>> textos;
    bool codigoOk = false;
    const int codigo = f.Codigo.trimmed().toInt(&codigoOk);
    // The binding of COD below repeats this test, so the placeholder and its value come and go
    // together.
    if (!f.Codigo.trimmed().isEmpty()) condicoes << QStringLiteral("P.CODIGO = :COD");
    // Adds the condition and its value together, or neither when the field is blank. With "par"
    // typed, the value is "PAR%", or "%PAR%" under PesquisaPorParte.
    auto comeco = [&](const QString& coluna, const QString& nome, const QString& valor) {
        if (valor.trimmed().isEmpty()) return;
        condicoes << QStringLiteral("upper(%1) like :%2").arg(coluna, nome);
        const QString busca = valor.toUpper() + QLatin1Char('%');
        textos << qMakePair(nome, config.PesquisaPorParte ? QLatin1Char('%') + busca : busca);
    };
    comeco(QStringLiteral("P.DESCRICAO"), QStringLiteral("DESCRICAO"), f.Descricao);
    comeco(QStringLiteral("P.REFERENCIA"), QStringLiteral("REFERENCIA"), f.Referencia);
    comeco(QStringLiteral("P.LOCALIZACAO"), QStringLiteral("LOCALIZACAO"), f.Localizacao);
    // A brand filter also drops products without a brand, whose M.DESCRICAO is null after the left
    // join.
    comeco(QStringLiteral("M.DESCRICAO"), QStringLiteral("MARCA"), f.Marca);
    if (!f.CodigoDeBarras.trimmed().isEmpty()) {
        condicoes << QStringLiteral("P.CODBARRA = :BARRA");
        textos << qMakePair(QStringLiteral("BARRA"), f.CodigoDeBarras.trimmed());
    }
    if (!config.ChecaEstoqueFiscal) condicoes << QStringLiteral("P.QTD_ATUAL > 0");
    // P.CODIGO settles equal descriptions, so the cut at 500 falls on the same rows each time.
    q.DefinirSQL(QStringLiteral("select first 500 P.CODIGO, P.DESCRICAO, M.DESCRICAO as MARCA, P.PR_VENDA, P.QTD_ATUAL from "
                                "PRODUTO P left join MARCA M on M.CODIGO = P.FK_MARCA where ") +
                 condicoes.join(QStringLiteral(" and ")) + QStringLiteral(" order by P.DESCRICAO, P.CODIGO"));
    q.Param(QStringLiteral("EMP")).ComoInteiro(d.idEmpresa);
    // A code that is not a number finds nothing (the field takes digits only).
    if (!f.Codigo.trimmed().isEmpty()) q.Param(QStringLiteral("COD")).ComoInteiro(codigoOk ? codigo : -1);
    for (const auto& [nome, valor] : textos) q.Param(nome).ComoTexto(valor);
}

void PrepararPessoasDaVenda(TDados& d, TPessoasDaVenda quem, const QString& inicio, TConsulta& q) {
    if (quem == TPessoasDaVenda::Vendedores) {
        // Salespeople with a null EMPRESA are listed whatever the company.
        q.DefinirSQL(QStringLiteral("select CODIGO, NOME from VENDEDORES where (EMPRESA = :EMP or EMPRESA is null) and "
                                    "upper(coalesce(NOME, '')) starting with :INICIO order by NOME, CODIGO"));
        q.Param(QStringLiteral("EMP")).ComoInteiro(d.idEmpresa);
    } else {
        q.DefinirSQL(QStringLiteral("select CODIGO, NOME from ENTREGADOR where upper(coalesce(NOME, '')) starting with :INICIO "
                                    "order by NOME, CODIGO"));
    }
    // Upper-cased to match upper(NOME) in both selects; "starting with" takes a typed % literally,
    // unlike the product search's "like".
    q.Param(QStringLiteral("INICIO")).ComoTexto(inicio.trimmed().toUpper());
}
