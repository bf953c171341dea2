#pragma once
// A repair shop in Belém billing its services through the national NFS-e
// issuer simulated on loopback: the company in production (or homologation),
// its certificate in a folder of this computer, a customer with a complete
// address and a concluded order whose service lines a test adds.
#include "core/data/Segredos.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "services/OSDeTeste.h"
#include "services/nfse/DmNFSe.h"
#include "sim/nfse/NFSeNacionalSimulada.h"

#include <QTemporaryDir>
#include <memory>

namespace LojaNFSe {
inline const QString Cnpj = QStringLiteral("11222333000181");

// The company and its customer as the national issuer takes them (statements to run).
inline QStringList Cadastro(const char* ambiente = "0") {
    return {QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1501402, 'BELEM', 15, 'PA') "
                           "matching (CODIGO)"),
            QStringLiteral("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAO = 'OFICINA DE TESTE LTDA', IM = '123456', "
                           "ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = 'CENTRO', CIDADE = 'BELEM', UF = 'PA', CEP = '66000000', "
                           "CRT = '3', NFSE_PROVEDOR = 'PadraoNacional', NFSE_AMBIENTE = '%1', ATIVAR_REFORMA = FALSE where "
                           "CODIGO = 1")
                .arg(QLatin1String(ambiente)),
            QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, SENHACERTIFICADO) values (1, 1, 'PA', "
                           "'%1') matching (EMPRESA)")
                .arg(ProtegerSegredo(QStringLiteral("pfx"))),
            QStringLiteral("update PESSOA set ENDERECO = 'RUA B', NUMERO = '20', BAIRRO = 'NAZARE', CEP = '66035000', MUNICIPIO = "
                           "'BELEM', UF = 'PA' where CODIGO = 50")};
}

// The certificate folder of this computer with the company's certificate.
inline void GravarCertificado(const QString& pasta) {
    CertificadosDeTeste::Gravar(pasta + QStringLiteral("/loja.pfx"),
                                CertificadosDeTeste::Pfx(Cnpj, QStringLiteral("OFICINA DE TESTE LTDA"), QStringLiteral("pfx")));
}
}  // namespace LojaNFSe

class LojaNFSeNacional : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        for (const QString& s : LojaNFSe::Cadastro()) Sql(s);
        LojaNFSe::GravarCertificado(certificados.path());
        sim = std::make_unique<TNFSeNacionalSimulada>();
        ASSERT_TRUE(TDmNFSe::DefinirNacionalLocal(sim->Base(), sim->ArquivoCA()));
        TDmNFSe::DefinirPastaCertificados(certificados.path());
        DescartarDmNFSe();
        OS(100, "F");
    }
    void TearDown() override {
        DescartarDmNFSe();
        TDmNFSe::DefinirNacionalLocal({}, {});
        TDmNFSe::DefinirPastaCertificados({});
        sim.reset();
        LojaComOS::TearDown();
    }
    // A service line of order 100 with its LC116 code and ISS rate.
    void Servico(int codigo, const char* lc116, const char* qtd = "1", const char* preco = "100", const char* aliq = "5") {
        Item(codigo, 100, "S", 0, qtd, preco);
        Sql(QStringLiteral("update OS_DETALHE set COD_SERVICO_LC116 = '%1', ALIQ_ISS = %2 where CODIGO = %3")
                .arg(QLatin1String(lc116), QLatin1String(aliq))
                .arg(codigo));
    }
    TResultadoNFSeOS Faturar(int os = 100) { return TOSController::FaturarServicosOS(*dados, os); }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    // "SITUACAO|NUMERO_RPS" of every record of the order, by code.
    QString Registros() {
        auto outra = banco->Conectar();
        TConsulta q(*outra, QStringLiteral("select SITUACAO, NUMERO_RPS from NFSE_MASTER where FK_OS = 100 order by CODIGO"));
        q.Abrir();
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto().trimmed() + QLatin1Char('|') + q.Campo(1).ComoTexto();
        return r.join(QLatin1Char(','));
    }

    QTemporaryDir certificados;
    std::unique_ptr<TNFSeNacionalSimulada> sim;
};
