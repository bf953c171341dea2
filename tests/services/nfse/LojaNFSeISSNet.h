#pragma once
// The repair shop of the national fixture moved to Goiânia, a city of the
// ISSNet provider (the ABRASF layout, version 2.04): its services billed with
// the company's certificate through the city's web service simulated on
// loopback, in production unless a test says otherwise.
#include "services/nfse/LojaNFSeNacional.h"
#include "sim/nfse/NFSeISSNetSimulada.h"

class LojaNFSeISSNet : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        for (const QString& s : LojaNFSe::Cadastro()) Sql(s);
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (5208707, 'GOIANIA', 52, 'GO') matching "
                           "(CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set CIDADE = 'GOIANIA', UF = 'GO', NFSE_PROVEDOR = null where CODIGO = 1"));
        LojaNFSe::GravarCertificado(certificados.path());
        sim = std::make_unique<TNFSeISSNetSimulada>(LojaNFSe::Cnpj, QStringLiteral("123456"));
        ASSERT_TRUE(TDmNFSe::DefinirISSNetLocal(sim->Base(), sim->ArquivoCA()));
        TDmNFSe::DefinirPastaCertificados(certificados.path());
        DescartarDmNFSe();
        OS(100, "F");
    }
    void TearDown() override {
        DescartarDmNFSe();
        TDmNFSe::DefinirISSNetLocal({}, {});
        TDmNFSe::DefinirPastaCertificados({});
        sim.reset();
        LojaComOS::TearDown();
    }
    void Servico(int codigo, const char* lc116, const char* preco = "100", const char* aliq = "5") {
        Item(codigo, 100, "S", 0, "1", preco);
        Sql(QStringLiteral("update OS_DETALHE set COD_SERVICO_LC116 = '%1', ALIQ_ISS = %2 where CODIGO = %3")
                .arg(QLatin1String(lc116), QLatin1String(aliq))
                .arg(codigo));
    }
    TResultadoNFSeOS Faturar(int os = 100) { return TOSController::FaturarServicosOS(*dados, os); }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    // "SITUACAO|NUMERO_NFSE" of the order's last record, read on a connection of its own.
    QString Registro() {
        auto outra = banco->Conectar();
        TConsulta q(*outra, QStringLiteral("select first 1 SITUACAO, NUMERO_NFSE from NFSE_MASTER where FK_OS = 100 order by CODIGO desc"));
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed() + QLatin1Char('|') + q.Campo(1).ComoTexto().trimmed();
    }
    int UltimoRegistro() { return static_cast<int>(TCampo::ComoInt64(Valor(QStringLiteral("select max(CODIGO) from NFSE_MASTER")))); }

    QTemporaryDir certificados;
    std::unique_ptr<TNFSeISSNetSimulada> sim;
};
