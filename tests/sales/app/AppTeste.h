#pragma once
// The sales-force app's database for the exchange tests: one real MariaDB
// server (offering TLS) for the whole test program, its tables made afresh
// from the fixture schema for each test.
#include "platform/db/ConexaoMySQL.h"
#include "support/Ambiente.h"
#include "support/ServidorMariaDB.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace AppDeTeste {
inline const QString kBanco = QStringLiteral("forca_vendas");
inline const QString kUsuario = QStringLiteral("app");
inline const QString kSenha = QStringLiteral("s3nh4-do-app");

// The server of this test program, started at first use and stopped at exit.
inline TServidorMariaDB& Servidor() {
    static std::unique_ptr<TServidorMariaDB> s = [] {
        auto n = std::make_unique<TServidorMariaDB>(kBanco, kUsuario, kSenha);
        n->OferecerTLS();
        if (!n->Iniciar()) ADD_FAILURE() << "MariaDB nao iniciou: " << n->Erro().toStdString();
        return n;
    }();
    return *s;
}

inline TParamsMySQL Parametros() {
    TParamsMySQL p;
    p.servidor = QStringLiteral("127.0.0.1");
    p.porta = Servidor().Porta();
    p.banco = kBanco;
    p.usuario = kUsuario;
    p.senha = kSenha;
    return p;
}

// The app's tables, empty.
inline void RecriarTabelas(TConexaoMySQL& app) {
    for (const char* t : {"orcamento_item", "orcamento", "pessoa", "cidade", "produto", "vendedor"})
        app.Executar(QStringLiteral("drop table if exists %1").arg(QLatin1String(t)));
    QFile f(ArquivoDaFonte(QStringLiteral("tests/fixtures/app/forca_vendas.sql")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    for (const QString& comando : texto.split(u';', Qt::SkipEmptyParts))
        if (!comando.trimmed().isEmpty()) app.Executar(comando.trimmed());
}

// An app customer; its codigo.
inline int Cliente(TConexaoMySQL& app, const QString& cnpj, const QString& razao, const QVariant& codigolocal = {}) {
    app.Executar(QStringLiteral("insert into pessoa (tipo, cnpj, ie, fantasia, razao, endereco, numero, complemento, codmun, "
                                "municipio, bairro, uf, cep, celular1, codigolocal) values ('FISICA', ?, 'ISENTO', ?, ?, "
                                "'RUA DO APP', '99', '', 3550308, 'SAO PAULO', 'CENTRO', 'SP', '01001000', '11999990000', ?)"),
                 {cnpj, razao, razao, codigolocal});
    return static_cast<int>(app.UltimoCodigo());
}

// An app order in 'A' with lines "produto:qtd:preco"; its codigo.
inline int Pedido(TConexaoMySQL& app, int cliente, const QStringList& linhas, const QString& data = QStringLiteral("2026-12-20")) {
    app.Executar(QStringLiteral("insert into orcamento (data, fk_cliente, fk_vendedor, forma_pagamento, validade, situacao, "
                                "subtotal, desconto, total) values (?, ?, 2, 'BOLETO 30 DIAS', 10, 'A', 0, 0, 0)"),
                 {data, cliente});
    const int pedido = static_cast<int>(app.UltimoCodigo());
    for (const QString& l : linhas) {
        const QStringList c = l.split(u':');
        app.Executar(QStringLiteral("insert into orcamento_item (fk_orcamento, fk_produto, qtd, preco, total) values (?, ?, ?, "
                                    "?, ? * ?)"),
                     {pedido, c[0], c[1], c[2], c[1], c[2]});
    }
    app.Executar(QStringLiteral("update orcamento set subtotal = (select sum(total) from orcamento_item where fk_orcamento = ?), "
                                "total = (select sum(total) from orcamento_item where fk_orcamento = ?) where codigo = ?"),
                 {pedido, pedido, pedido});
    return pedido;
}

inline QString Um(TConexaoMySQL& app, const QString& sql, const QVariantList& p = {}) {
    const TResultadoMySQL r = app.Consultar(sql, p);
    return r.Vazio() || r.linhas[0].empty() || !r.linhas[0][0] ? QString() : *r.linhas[0][0];
}
}  // namespace AppDeTeste
