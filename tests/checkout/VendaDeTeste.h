#pragma once
// A sale on a copy of the migrated database with items of given values, for
// the sale-closing rules; dialogs kept for the test to read.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "support/AutorizacaoDeTeste.h"

#include <QStringList>

class TesteVenda : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA TESTE') matching (CODIGO)");
        Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) "
            "values (1, 1, 'PRODUTO 1', 1, '2020-01-01', 100, 10)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return respostaDialogo;
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // Sale `codigo` with one item per value (ITEM 1, 2, ...), SUBTOTAL their sum.
    void Venda(int codigo, const QStringList& valores, const QString& desconto = "0", const QString& acrescimo = "0") {
        double subtotal = 0;
        for (const QString& v : valores) subtotal += v.toDouble();
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL) "
                           "values (%1, 1, 'X', %2, %3, %4, %2 - %3 + %4)")
                .arg(codigo)
                .arg(subtotal, 0, 'f', 2)
                .arg(desconto, acrescimo));
        int item = 0;
        for (const QString& v : valores)
            Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, "
                               "SITUACAO) values (%1, 1, %2, 1, %3, %3, %3, 'X')")
                    .arg(codigo)
                    .arg(++item)
                    .arg(v));
    }
    QStringList Coluna(const QString& sql) {
        auto outra = banco->Conectar();
        TConsulta q(*outra, sql);
        q.Abrir();
        QStringList r;
        for (q.Primeiro(); !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto().trimmed();
        return r;
    }

    // What the supervisor's dialog answers: supervisor 90's approval for the
    // action asked (the asks kept), or none when `aprova` is false.
    TPedirAutorizacao Supervisor(bool aprova, QStringList* pedidos = nullptr) {
        return [this, aprova, pedidos](TAcaoSupervisionada acao, const QString& motivo) {
            if (pedidos) *pedidos << motivo;
            return aprova ? AutorizacaoDeTeste(dados->Conexao, [this](const QString& s) { Sql(s); }, 90, acao) : TAutorizacao();
        };
    }

    QStringList dialogos;
    TRespostaDialogo respostaDialogo{};
};
