#pragma once
// The repair shop of the national fixture moved to Parauapebas, a city of the
// IPM provider (version 1.01): its web-service login stored (the password
// enciphered), its services billed through the IPM web service simulated on
// loopback, in production unless a test says otherwise.
#include "services/nfse/LojaNFSeNacional.h"
#include "sim/nfse/NFSeIPMSimulada.h"

namespace LojaNFSe {
inline const QString IM = QStringLiteral("123456");

inline QStringList CadastroIPM(const char* ambiente = "0") {
    QStringList s = Cadastro(ambiente);
    s << QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505502, 'PARAUAPEBAS', 15, 'PA') "
                        "matching (CODIGO)")
      << QStringLiteral("update EMPRESA set CIDADE = 'PARAUAPEBAS', NFSE_PROVEDOR = 'IPM', NFSE_WS_USER = '%1', NFSE_WS_SENHA = '%2' "
                        "where CODIGO = 1")
             .arg(Cnpj, ProtegerSegredo(QStringLiteral("senha do portal")));
    return s;
}
}  // namespace LojaNFSe

class LojaNFSeIPM : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        for (const QString& s : LojaNFSe::CadastroIPM()) Sql(s);
        sim = std::make_unique<TNFSeIPMSimulada>(LojaNFSe::Cnpj, QStringLiteral("senha do portal"), LojaNFSe::Cnpj, LojaNFSe::IM);
        ASSERT_TRUE(TDmNFSe::DefinirMunicipalLocal(sim->Base(), sim->ArquivoCA()));
        DescartarDmNFSe();
        OS(100, "F");
    }
    void TearDown() override {
        DescartarDmNFSe();
        TDmNFSe::DefinirMunicipalLocal({}, {});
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
    // "SITUACAO|NUMERO_NFSE" of record `codigo`, read on a connection of its own.
    QString Registro(int codigo = 0) {
        auto outra = banco->Conectar();
        TConsulta q(*outra, QStringLiteral("select SITUACAO, NUMERO_NFSE from NFSE_MASTER where FK_OS = 100 and (CODIGO = %1 or %1 = 0) "
                                           "order by CODIGO")
                                .arg(codigo));
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed() + QLatin1Char('|') + q.Campo(1).ComoTexto().trimmed();
    }
    int UltimoRegistro() { return static_cast<int>(TCampo::ComoInt64(Valor(QStringLiteral("select max(CODIGO) from NFSE_MASTER")))); }

    std::unique_ptr<TNFSeIPMSimulada> sim;
};
