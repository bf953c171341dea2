// F3 when the state's authoriser is out or the last send went unanswered: the
// choice of the emission type, the state's SVC (a second simulated
// authority), EPEC at the national environment, FS-DA on security paper, the
// new number of a note that may already be authorised, and the later send of
// a note issued in contingency. Printing goes to a stand-in `lp` that records
// each copy.
#include "fiscal/nfe/LojaEmissoraNFe.h"

#include "fiscal/nfe/ContingenciaEditorNFe.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
class ContingenciaNFe : public LojaEmissora {
protected:
    void SetUp() override {
        LojaEmissora::SetUp();
        svc = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN);
        EnderecosSefaz::DefinirBaseDeTesteDoAutorizador(QStringLiteral("SVCAN"), svc->Base());
        EnderecosSefaz::DefinirBaseDeTesteDoAutorizador(QStringLiteral("SVCRS"), svc->Base());
        DefinirContingenciaEditorNFe(std::make_shared<TContingenciaEditorNFe>());
        // Each copy sent to the printer is a line of lp.log.
        QDir().mkpath(pasta.filePath("bin"));
        QFile lp(pasta.filePath("bin/lp"));
        lp.open(QIODevice::WriteOnly);
        lp.write("#!/bin/sh\necho \"$@\" >> '" + pasta.filePath("lp.log").toUtf8() + "'\n");
        lp.close();
        lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        caminho = qgetenv("PATH");
        qputenv("PATH", pasta.filePath("bin").toUtf8() + ':' + caminho);
    }
    void TearDown() override {
        qputenv("PATH", caminho);
        DefinirContingenciaEditorNFe(nullptr);
        EnderecosSefaz::DefinirBaseDeTesteDoAutorizador(QStringLiteral("SVCAN"), {});
        EnderecosSefaz::DefinirBaseDeTesteDoAutorizador(QStringLiteral("SVCRS"), {});
        svc.reset();
        LojaEmissora::TearDown();
    }
    int Copias() {
        QFile f(pasta.filePath("lp.log"));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return int(f.readAll().count('\n'));
    }
    QString Coluna(const QString& coluna, int codigo = 900) {
        return Texto(QStringLiteral("select coalesce(cast(%1 as varchar(8000)), '') from NFE_MASTER where CODIGO = %2")
                         .arg(coluna)
                         .arg(codigo));
    }
    const TPedidoDialogo* Pedido(const QString& titulo) const {
        for (const TPedidoDialogo& p : pedidos)
            if (p.titulo == titulo) return &p;
        return nullptr;
    }
    int Envios(const TSefazSimulada& s) const { return int(s.Requisicoes().count(QStringLiteral("enviNFe"))); }
    QString Todos() const { return dialogos.join('\n'); }

    std::unique_ptr<TSefazSimulada> svc;
    QByteArray caminho;
};
}  // namespace

// The choice offered by F3, and "Aguardar" leaving the note untouched.
TEST_F(ContingenciaNFe, EscolhaOfereceOQueAUFTemEAguardarNaoMexeNaNota) {
    const struct {
        const char* uf;
        int statusNormal;
        bool svcAtiva, pendente;
        const char* titulo;
        const char* padrao;
        bool temEpec, temSvc;
    } casos[] = {
        {"SP", 108, true, false, "Sefaz SP fora do ar", "SVC-AN", true, true},
        {"SP", 109, false, false, "Sefaz SP fora do ar", "EPEC", true, false},
        {"PR", 108, false, false, "Sefaz PR fora do ar", "FS-DA", false, false},
        {"PB", 114, false, false, "Sefaz PB fora do ar", "FS-DA", false, false},
        {"SP", 107, true, true, "Sefaz SP sem resposta", "Enviar normal", true, true},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update EMPRESA set UF = '%1' where CODIGO = 1").arg(QLatin1String(c.uf)));
        Sql(QStringLiteral("update NFE_MASTER set ENVIO_SEM_RESPOSTA = %1 where CODIGO = 900")
                .arg(c.pendente ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL")));
        svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, c.svcAtiva);
        sim->Roteirizar(Passo(c.statusNormal));
        respostas = {QStringLiteral("Aguardar")};
        EXPECT_EQ(Transmitir(), "1") << c.uf;
        const TPedidoDialogo* p = Pedido(QString::fromUtf8(c.titulo));
        ASSERT_TRUE(p) << c.titulo << "\n" << Todos().toStdString();
        EXPECT_EQ(p->botoes.value(p->padrao), QString::fromUtf8(c.padrao)) << c.uf << c.statusNormal;
        EXPECT_EQ(p->botoes.contains("EPEC"), c.temEpec) << c.uf;
        EXPECT_EQ(p->botoes.contains("SVC-AN") || p->botoes.contains("SVC-RS"), c.temSvc) << c.uf;
        EXPECT_TRUE(p->mensagem.endsWith("Como emitir a NF-e número 7?")) << p->mensagem.toStdString();
        EXPECT_EQ(Coluna("CHAVE"), "");
        EXPECT_EQ(Coluna("DH_CONTINGENCIA"), "");
    }
    EXPECT_EQ(Envios(*sim) + Envios(*svc), 0);
}

// The mark of a send without answer fails to be written: the next F3 still
// treats the number as sent, and the dialog says a new number will be taken.
TEST_F(ContingenciaNFe, MarcaDoEnvioSemRespostaQueFalhaChegaAoDialogo) {
    Sql("CREATE EXCEPTION EX_TESTE_MARCA 'marca recusada'");
    Sql("CREATE TRIGGER TESTE_FALHA_MARCA FOR NFE_MASTER BEFORE UPDATE AS BEGIN IF (NEW.ENVIO_SEM_RESPOSTA IS NOT NULL) "
        "THEN EXCEPTION EX_TESTE_MARCA; END");
    sim->Roteirizar(Passo(107));      // the state's status
    sim->Roteirizar(Passo(100, 1));   // the note: no answer
    sim->Roteirizar(Passo(100, 1));   // the consult: no answer either
    EXPECT_EQ(Transmitir(), "1") << Todos().toStdString();
    EXPECT_EQ(Coluna("ENVIO_SEM_RESPOSTA"), "");
    sim->Roteirizar(Passo(217));      // the consult of the kept XML: not there
    sim->Roteirizar(Passo(107));      // the status: in service
    respostas = {QStringLiteral("Aguardar")};
    Transmitir();
    const TPedidoDialogo* p = Pedido(QStringLiteral("Sefaz SP sem resposta"));
    LembrarEnvioSemRespostaNaoMarcado(900, false);
    ASSERT_TRUE(p) << Todos().toStdString();
    EXPECT_TRUE(p->nota.contains(QString::fromUtf8("NÚMERO NOVO"))) << p->nota.toStdString();
}

// Through the SVC: the key carries tpEmis 6, the note is authorised there;
// an unanswered send is sent again with the same key, with no dialog.
TEST_F(ContingenciaNFe, SVCAutorizaEReenvioPendenteVaiComAMesmaChave) {
    sim->Roteirizar(Passo(108));   // the state's status
    svc->Roteirizar(Passo(107));   // the SVC's status
    TSefazSimulada::TPasso calado = Passo(999, 1);
    svc->Roteirizar(calado);       // the note: no answer
    svc->Roteirizar(Passo(217, 1));   // the consult: no answer either
    respostas = {QStringLiteral("SVC-AN")};
    EXPECT_EQ(Transmitir(), "1") << Todos().toStdString();
    const QString chave = Coluna("CHAVE");
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.mid(34, 1), "6");
    EXPECT_NE(Coluna("ENVIO_SEM_RESPOSTA"), "");
    EXPECT_EQ(Coluna("MOTIVO_CONTIGENCIA"), justificativa);
    EXPECT_TRUE(Coluna("XML").contains("<xJust>" + justificativa + "</xJust>"));

    // Next F3: the SVC answers again; the same key goes to it without asking.
    EXPECT_EQ(Transmitir(), "2") << Todos().toStdString();
    EXPECT_EQ(Pedido("Sefaz SP fora do ar"), nullptr) << Todos().toStdString();
    EXPECT_EQ(Coluna("CHAVE"), chave);
    EXPECT_TRUE(svc->Autorizadas().contains(chave));
    EXPECT_EQ(Envios(*sim), 0);
}

// The state's authoriser takes no SVC note, and the SVC no note of another
// type or while the state has it switched off.
TEST_F(ContingenciaNFe, AutorizadoresRecusamOTipoDeEmissaoAlheio) {
    sim->Roteirizar(Passo(108));
    svc->Roteirizar(Passo(107));
    svc->DefinirPapel(TSefazSimulada::TPapel::SVCRS);   // SP's SVC is AN: a note of type 6 is not its own
    respostas = {QStringLiteral("SVC-AN")};
    EXPECT_EQ(Transmitir(), "1");
    EXPECT_TRUE(Todos().contains("571")) << Todos().toStdString();
    EXPECT_TRUE(svc->UltimoErro().contains("tpEmis"));
    // The same key shown to the state's own authoriser: 570.
    EnderecosSefaz::DefinirBaseDeTesteDoAutorizador(QStringLiteral("SVCAN"), sim->Base());
    sim->Roteirizar(Passo(108));
    sim->Roteirizar(Passo(107));
    respostas = {QStringLiteral("SVC-AN")};
    Sql("update NFE_MASTER set CHAVE = NULL, XML = NULL, CONT_RECUSA = NULL where CODIGO = 900");
    EXPECT_EQ(Transmitir(), "1");
    EXPECT_TRUE(Todos().contains("570")) << Todos().toStdString();
}

// EPEC: the date moves to today, the summary is registered at the national
// environment, the note stays in contingency with two copies printed; when
// the state is back the note goes to it and is authorised.
TEST_F(ContingenciaNFe, EPECRegistraImprimeDuasViasEDepoisAutoriza) {
    Sql("update NFE_MASTER set DATA_EMISSAO = CURRENT_DATE - 1, DATA_SAIDA = CURRENT_DATE - 1 where CODIGO = 900");
    svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, false);
    sim->Roteirizar(Passo(108));
    respostas = {QStringLiteral("EPEC")};
    EXPECT_EQ(Transmitir(), "7") << Todos().toStdString();
    EXPECT_EQ(Texto("select iif(DATA_EMISSAO = CURRENT_DATE and DATA_SAIDA = CURRENT_DATE, 'S', 'N') from NFE_MASTER "
                    "where CODIGO = 900"), "S");
    const QString chave = Coluna("CHAVE");
    EXPECT_EQ(chave.mid(34, 1), "4");
    EXPECT_TRUE(sim->EPECs().contains(chave));
    EXPECT_NE(Coluna("EPEC_PROTOCOLO"), "");
    EXPECT_EQ(Copias(), 2);
    EXPECT_TRUE(dialogos.last().startsWith("NF-e em contingência | A NF-e 7 foi emitida em")) << Todos().toStdString();

    sim->Roteirizar(Passo(107));
    EXPECT_EQ(Transmitir(), "2") << Todos().toStdString();
    EXPECT_EQ(Coluna("CHAVE"), chave);
    EXPECT_EQ(sim->Autorizadas().value(chave), Coluna("PROTOCOLO"));
}

// An EPEC answered 136 without its number: in contingency, marked, nothing printed.
TEST_F(ContingenciaNFe, EPECSemNumeroDoRegistroNaoImprime) {
    svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, false);
    sim->Roteirizar(Passo(108));
    TSefazSimulada::TPasso semNumero = Passo(136);
    semNumero.semNProt = true;
    sim->Roteirizar(semNumero);
    respostas = {QStringLiteral("EPEC")};
    EXPECT_EQ(Transmitir(), "7") << Todos().toStdString();
    EXPECT_EQ(Copias(), 0);
    EXPECT_NE(Coluna("ENVIO_SEM_RESPOSTA"), "");
    EXPECT_EQ(Coluna("EPEC_PROTOCOLO"), "");
    EXPECT_TRUE(dialogos.last().startsWith("EPEC sem o número do registro")) << Todos().toStdString();
}

// FS-DA asks for the security paper; declining it leaves the note open.
TEST_F(ContingenciaNFe, FSDAPedeOFormularioEImprime) {
    Sql("update EMPRESA set UF = 'PR' where CODIGO = 1");
    for (const bool naImpressora : {false, true}) {
        svc->DefinirPapel(TSefazSimulada::TPapel::SVCRS, false);
        sim->Roteirizar(Passo(108));
        respostas = {QStringLiteral("FS-DA"), naImpressora ? QStringLiteral("Está na impressora") : QStringLiteral("Voltar")};
        EXPECT_EQ(Transmitir(), naImpressora ? "7" : "1") << Todos().toStdString();
        EXPECT_NE(Pedido("Formulário de segurança"), nullptr);
        EXPECT_EQ(Copias(), naImpressora ? 2 : 0);
    }
    EXPECT_EQ(Coluna("CHAVE").mid(34, 1), "5");
}

// A reason shorter than 15 characters cannot be confirmed; a short stored
// one is replaced by the standard text as the proposal.
TEST_F(ContingenciaNFe, MotivoCurtoNaoPassa) {
    Sql("update NFE_MASTER set MOTIVO_CONTIGENCIA = 'curto' where CODIGO = 900");
    svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, false);
    sim->Roteirizar(Passo(108));
    respostas = {QStringLiteral("FS-DA")};
    textos = {QStringLiteral("catorze letras")};
    EXPECT_EQ(Transmitir(), "1");
    const TPedidoDialogo* p = Pedido("Contingência FS-DA");
    ASSERT_TRUE(p) << Todos().toStdString();
    EXPECT_EQ(p->textoInicial, "Sefaz SP indisponível para a autorização da NF-e");
    TEstadoCampo estado;
    p->validar(QStringLiteral("catorze letras"), estado);
    EXPECT_FALSE(estado.Libera);
    EXPECT_EQ(estado.Texto, "Falta 1 caractere para a Sefaz aceitar.");
    EXPECT_EQ(Coluna("DH_CONTINGENCIA"), "");
}

// A note sent without answer changes number before another emission type:
// the counter may lag behind the series (up to 20 numbers are skipped).
TEST_F(ContingenciaNFe, NumeroNovoPulaOsOcupadosAteVinte) {
    const struct {
        int atraso;
        const char* situacao;
        int numeroFinal;
    } casos[] = {{3, "7", 11}, {25, "1", 7}};
    for (const auto& c : casos) {
        Sql("delete from NFE_MASTER where CODIGO >= 1000");
        Sql("delete from NFE_NUMERO_PENDENTE");
        Sql("update or insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (1, '55', '1', 7) "
            "matching (FKEMPRESA, MODELO, SERIE)");
        Sql("update NFE_MASTER set NUMERO = 7, SITUACAO = '1', CHAVE = '35261211222333000181550010000000071123456780', "
            "XML = '<NFe/>', ENVIO_SEM_RESPOSTA = CURRENT_TIMESTAMP where CODIGO = 900");
        for (int i = 0; i < c.atraso; ++i)
            Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, ID_EMITENTE, ID_CLIENTE, SITUACAO, "
                               "DATA_EMISSAO) values (%1, %2, '1', '55', 1, 1, 5, '2', CURRENT_DATE)").arg(1000 + i).arg(8 + i));
        svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, false);
        sim->Roteirizar(Passo(108));
        respostas = {QStringLiteral("FS-DA"), QStringLiteral("Está na impressora")};
        EXPECT_EQ(Transmitir(), c.situacao) << c.atraso << "\n" << Todos().toStdString();
        EXPECT_EQ(Coluna("NUMERO").toInt(), c.numeroFinal) << c.atraso;
        const bool trocou = c.numeroFinal != 7;
        EXPECT_EQ(Texto("select count(*) from NFE_NUMERO_PENDENTE where NUMERO = 7 and SITUACAO = 'P'"), trocou ? "1" : "0");
        if (trocou)
            EXPECT_TRUE(Todos().contains("Número novo | A NF-e 7 tinha sido enviada à Sefaz")) << Todos().toStdString();
        else
            EXPECT_TRUE(dialogos.last().startsWith("Contingência | O contador de NF-e da série 1 está atrás")) << Todos().toStdString();
    }
}

// A new number that the note could not take goes back to the counter while it
// is the series' last: no number is lost to a failed renumbering.
TEST_F(ContingenciaNFe, NumeroNovoQueNaoPegouVoltaAoContador) {
    Sql("update or insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (1, '55', '1', 7) "
        "matching (FKEMPRESA, MODELO, SERIE)");
    Sql("update NFE_MASTER set NUMERO = 7, SITUACAO = '1', CHAVE = '35261211222333000181550010000000071123456780', "
        "XML = '<NFe/>', ENVIO_SEM_RESPOSTA = CURRENT_TIMESTAMP where CODIGO = 900");
    Sql("CREATE EXCEPTION EX_TESTE_NFE 'falha de teste'");
    Sql("CREATE TRIGGER TESTE_FALHA_NFE FOR NFE_MASTER BEFORE UPDATE AS BEGIN IF (NEW.NUMERO = 8) THEN EXCEPTION "
        "EX_TESTE_NFE; END");
    svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, false);
    sim->Roteirizar(Passo(108));
    respostas = {QStringLiteral("FS-DA"), QStringLiteral("Está na impressora")};
    EXPECT_EQ(Transmitir(), "1");
    Sql("DROP TRIGGER TESTE_FALHA_NFE");
    EXPECT_TRUE(Todos().contains("Contingência | Não foi possível trocar o número desta NF-e")) << Todos().toStdString();
    EXPECT_EQ(Coluna("NUMERO"), "7");
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55' and SERIE = '1'"), "7");
    EXPECT_EQ(Texto("select count(*) from NFE_NUMERO_PENDENTE"), "0");
}

// A contingency note refused once and rebuilt after the customer's IE changed
// is not sent; refusal 468 leaves no refusal mark.
TEST_F(ContingenciaNFe, NotaRefeitaQueMudouNaoVaiE468NaoMarcaRecusa) {
    svc->DefinirPapel(TSefazSimulada::TPapel::SVCAN, false);
    sim->Roteirizar(Passo(108));
    respostas = {QStringLiteral("FS-DA"), QStringLiteral("Está na impressora")};
    ASSERT_EQ(Transmitir(), "7") << Todos().toStdString();
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(468));
    EXPECT_EQ(Transmitir(), "7");
    EXPECT_EQ(Coluna("CONT_RECUSA"), "");
    sim->Roteirizar(Passo(107));
    sim->Roteirizar(Passo(232));
    EXPECT_EQ(Transmitir(), "7");
    EXPECT_EQ(Coluna("CONT_RECUSA"), "232");

    Sql("update PESSOA set IE = '110.042.490.114', ISENTO = '0' where CODIGO = 5");
    sim->Roteirizar(Passo(107));
    respostas = {QStringLiteral("Refazer e enviar")};
    const int antes = Envios(*sim);
    EXPECT_EQ(Transmitir(), "7");
    EXPECT_EQ(Envios(*sim), antes);
    const TPedidoDialogo* p = Pedido("O XML refeito mudou");
    ASSERT_TRUE(p) << Todos().toStdString();
    EXPECT_TRUE(p->detalhes.join('\n').contains("IE")) << p->detalhes.join('\n').toStdString();
}

// A contingency note that cannot go as it is: back to ABERTA only when the
// user confirms; without its XML nothing is touched.
TEST_F(ContingenciaNFe, NotaQueNaoSeTransmiteVoltaParaAbertaSoSeConfirmada) {
    const struct {
        const char* xml;
        const char* resposta;
        const char* situacao;
        const char* dialogo;
    } casos[] = {
        {"<NFe/>", "Deixar como está", "7", "Esta nota não se transmite como está"},
        {"<NFe/>", "Voltar a nota para aberta", "1", "Nota aberta | A NF-e 7 voltou a ABERTA."},
        {"", "Voltar a nota para aberta", "7", "Sem XML | "},
    };
    for (const auto& c : casos) {
        // A key of type 3 (SCAN), which nothing sends any more.
        Sql(QStringLiteral("update NFE_MASTER set SITUACAO = '7', CHAVE = '35261211222333000181550010000000073123456780', "
                           "XML = %1 where CODIGO = 900")
                .arg(*c.xml ? QStringLiteral("'%1'").arg(QLatin1String(c.xml)) : QStringLiteral("NULL")));
        respostas = {QString::fromUtf8(c.resposta)};
        EXPECT_EQ(Transmitir(), c.situacao) << c.resposta;
        EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8(c.dialogo))) << Todos().toStdString();
        EXPECT_EQ(Coluna("CHAVE").isEmpty(), QString::fromUtf8(c.situacao) == "1");
    }
}
