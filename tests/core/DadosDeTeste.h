#pragma once
// A data module connected to a copy of the migrated database, with its shared
// queries, inside a temporary program folder.
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"

#include <memory>

class TesteComDados : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        banco = std::make_unique<TBancoMigrado>();
        dados = std::make_unique<TDados>();
        dados->Conexao.Params = banco->Parametros();
        dados->Conexao.Conectar();
        dados->nometerminal = QStringLiteral("CAIXA-01");
        dados->idEmpresa = 1;
        dados->idUsuario = 1;
        c = &ConsultasDe(*dados);
    }
    void TearDown() override {
        c = nullptr;
        dados.reset();
        banco.reset();
        TesteComPasta::TearDown();
    }
    // Runs a statement on a connection of its own (committed at once).
    void Sql(const QString& sql) {
        auto outra = banco->Conectar();
        TConsulta(*outra, sql).Executar();
    }
    // One value read on a connection of its own.
    QVariant Valor(const QString& sql) {
        auto outra = banco->Conectar();
        TConsulta q(*outra, sql);
        q.Abrir();
        return q.Vazia() ? QVariant() : q.Campo(0).Valor();
    }
    QString Texto(const QString& sql) {
        auto outra = banco->Conectar();
        TConsulta q(*outra, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    }

    std::unique_ptr<TBancoMigrado> banco;
    std::unique_ptr<TDados> dados;
    TConsultasDados* c = nullptr;
};
