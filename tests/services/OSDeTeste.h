#pragma once
// A shop with service orders on a migrated database: company 1 in PA, a
// customer, two technicians, stocked products and the seeded type GERAL.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "services/OSController.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts shown as text when an expectation fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }

class LojaComOS : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF, CRT, NFE_SERIE) values (1, 'OFICINA', 'OFICINA', "
                           "'PA', '1', '1')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(QStringLiteral("update PESSOA set CNPJ = '529.982.247-25' where CODIGO = 50"));
        Sql(SqlPessoa(60, QStringLiteral("TECNICO X"), false));
        Sql(SqlPessoa(61, QStringLiteral("TECNICO Y"), false));
        Sql(QStringLiteral("update PESSOA set COMISSAO_PADRAO = 10 where CODIGO = 60"));
        Sql(QStringLiteral("update PESSOA set COMISSAO_PADRAO = 5 where CODIGO = 61"));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    void Produto(int codigo, const char* qtd) {
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, CFOP, UNIDADE) values "
                           "(%1, 1, 'PRODUTO %1', 1, '2026-01-01', %2, '5102', 'UN')")
                .arg(codigo)
                .arg(QLatin1String(qtd)));
    }
    void OS(int codigo, const char* situacao = "A", int tipo = 1) {
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME) values (%1, 1, %2, "
                           "'%3', 50, 'MARIA')")
                .arg(codigo)
                .arg(tipo)
                .arg(QLatin1String(situacao)));
    }
    // A line of an order: kind, product (0: none), quantity, price, technician.
    void Item(int codigo, int os, const char* tipo, int produto, const char* qtd, const char* preco, int tecnico = 0) {
        Sql(QStringLiteral("insert into OS_DETALHE (CODIGO, FK_OS_MASTER, TIPO, FK_PRODUTO, QTD, PRECO, TOTAL, FK_FUNCIONARIO, "
                           "DISCRIMINACAO) values (%1, %2, '%3', %4, %5, %6, %5 * %6, %7, 'ITEM %1')")
                .arg(codigo)
                .arg(os)
                .arg(QLatin1String(tipo), produto > 0 ? QString::number(produto) : QStringLiteral("null"), QLatin1String(qtd),
                     QLatin1String(preco))
                .arg(tecnico));
    }
    TResultadoTransicaoOS Mudar(int os, const char* letra, bool supervisor = false) {
        return TOSController::MudarStatusPorEspelho(*dados, os, QLatin1String(letra), supervisor);
    }
    QString Estoque(int produto) {
        return Texto(QStringLiteral("select cast(QTD_ATUAL as numeric(18,3)) from PRODUTO where CODIGO = %1").arg(produto));
    }
    QString Situacao(int os) { return Texto(QStringLiteral("select SITUACAO from OS_MASTER where CODIGO = %1").arg(os)); }
};
