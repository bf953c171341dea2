// A quote sent to the customer through the real program: the shop's default
// order type ticked to start orders as quotes in the order types window, the
// quote's WhatsApp text rewritten in the messages window, a new order from the
// orders' list with the customer (her mobile on file), a service by barcode and
// a visit booked for tomorrow; the visit in the technicians' agenda, the order
// in the period report; back on the list, F7 prints it, the page is shown, and
// on "Sim" the page goes as a PDF into the WhatsApp window, which queues the
// rewritten message with the file for the messaging program (outside this
// one: a stand-in in its folder records that it was started). The customer
// approves: the card dragged on the board to the open orders, then shown by a
// click. Opened with F3 · Alterar, the order takes a second service by
// barcode; F3 finishes it, F8 bills it (its NFS-e authorised by the national
// issuer simulated on this computer), the money is received in cash with
// change in a register opened on the way, and the order, closed as billed, is
// in the billed column of the board.
#include "jornada/LojaDaJornada.h"

namespace {
class JornadaOrcamentoOS : public Jornada {
protected:
    const QDate amanha = QDate::currentDate().addDays(1);
    TNFSeNacionalSimulada nfse;
    void Cadastros() {
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                           "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, CELULAR1) values (1, 500, "
                           "'FISICA', '52998224725', '', 'MARIA DA OFICINA', 'MARIA', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', "
                           "'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S', '(94)99123-4567')"));
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, UNIDADE, CODBARRA, "
                           "PR_VENDA, SERVICO) values (900, 1, 'REVISAO GERAL', 1, '2026-01-01', 0, 'UN', '9990001', 150, 'S')"));
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, UNIDADE, CODBARRA, "
                           "PR_VENDA, SERVICO) values (901, 1, 'TROCA DE TELA', 1, '2026-01-01', 0, 'UN', '9990002', 80, 'S')"));
        // Both services are billed on one NFS-e: the same federal code and ISS rate.
        LojaEmiteNFSe();
        Sql(QStringLiteral("update PRODUTO set COD_SERVICO_LC116 = '14.01', ALIQ_ISS = 5 where CODIGO in (900, 901)"));
        // The messaging program's stand-in: it only says it was started, and where.
        QDir().mkpath(NaPasta("Falador"));
        GravarTexto(NaPasta("Falador/Falador"), "#!/bin/sh\npwd >> iniciado.txt\n");
        QFile(NaPasta("Falador/Falador")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The default type, GERAL, starts its orders as quotes from now on.
    void TipoComecaComoOrcamento() {
        jornada->Menu({"MnOS", "MnOSConfig", "MnTiposOS"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCadTipoOS"));
        jornada->Marcar("chkOrcamento", true);
        jornada->Foto("tipo-nasce-orcamento");
        jornada->Tecla("F4");
        jornada->ClicarBotao("Entendi");  // "Configurações gravadas com sucesso!"
        EXPECT_EQ(Valor("select INICIA_ORCAMENTO from OS_TIPO where CODIGO = 1"), "S");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadTipoOS"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    // The quote's text, typed over in the messages window; its marks in any case.
    void MensagemDoOrcamento() {
        jornada->Menu({"MnOS", "MnOSConfig", "MnMsgOS"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMsgOS"));
        jornada->Clicar("memoTexto");
        jornada->Tecla("ctrl+a");
        jornada->Digitar("Orcamento {os} de {Cliente}: R$ {TOTAL}");
        jornada->Foto("mensagem-do-orcamento");
        jornada->Tecla("F4");
        jornada->ClicarBotao("Entendi");  // "Mensagens gravadas!"
        EXPECT_EQ(Valor("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'ORCAMENTO'"), "Orcamento {os} de {Cliente}: R$ {TOTAL}");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadMsgOS"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    void NovoOrcamento() {
        jornada->Menu({"MnOS", "MnServicos"});
        jornada->Esperar("a lista de O.S", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("0 O.S no período"); });
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Preencher("edtCliente", "500");
        jornada->Tecla("Return");
        jornada->Esperar("o nome do cliente", [&] { return jornada->Texto("edtNome") == "MARIA DA OFICINA"; });
        jornada->Preencher("edtDescricao", "NOTEBOOK");
        jornada->Clicar("edtProduto");
        jornada->Digitar("9990001");
        jornada->Tecla("Return");
        jornada->Esperar("o servico no orcamento", [&] { return jornada->Texto("lblTotal") == "Total: R$ 150,00"; });
        // The visit: tomorrow, typed as digits only, at "830".
        jornada->Preencher("edtDataAgenda", amanha.toString("ddMMyyyy"));
        jornada->Preencher("edtHoraAgenda", "830");
        jornada->Foto("orcamento-com-servico");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Sim");      // "Deseja salvar OS?"
        jornada->ClicarBotao("Entendi");  // "OS salva com sucesso!"
        EXPECT_EQ(Valor("select DATA_AGENDADA || ' ' || HORA_AGENDADA from OS_MASTER"), amanha.toString("yyyy-MM-dd") + " 08:30:00.0000");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Tecla("Escape");
        jornada->Esperar("a lista com o orcamento", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("1 O.S no período"); });
        EXPECT_EQ(Valor("select SITUACAO || '|' || FONE1 || '|' || TOTAL_GERAL from OS_MASTER"), "O|(94)99123-4567|150.00");
    }
    // The technicians' agenda of this week shows the visit; F2 opens the order.
    void NaAgenda() {
        jornada->Menu({"MnOS", "MnAgendaOS"});
        ASSERT_TRUE(jornada->EsperarJanela("frmAgendaOS"));
        jornada->Esperar("a visita na agenda", [&] { return jornada->Texto("lblResumo").startsWith("1 agendamento(s)"); });
        jornada->Foto("agenda");
        jornada->Clicar("dgAgenda");
        jornada->Tecla("Down");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Esperar("a O.S da agenda", [&] { return jornada->Texto("edtNome") == "MARIA DA OFICINA"; });
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmAgendaOS"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }
    // The orders of the period, from the reports menu, in the report viewer.
    void NoRelatorio() {
        jornada->Menu({"MnRelatorios", "MnOSRel", "MnRelOS"});
        ASSERT_TRUE(jornada->EsperarJanela("frmRelOS"));
        jornada->Clicar("btOSPeriodo");
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        jornada->Esperar("a pagina do relatorio pintada", [&] { return PaginaPintada(); }, 60000);
        jornada->Foto("os-no-periodo");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmRelOS"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("o relatorio exibido", [&] { return jornada->Log("WebView").contains("exibido no WebView2"); });
    }
    // F7 on the list: the page shown, then the offer to send it.
    void ImprimirEEnviar() {
        jornada->Menu({"MnOS", "MnServicos"});
        jornada->Esperar("a lista com o orcamento", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("1 O.S no período"); });
        jornada->Clicar("edtLoc");
        jornada->Tecla("F7");
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        jornada->Esperar("a pagina do orcamento pintada", [&] { return PaginaPintada(); }, 60000);
        jornada->Foto("orcamento-impresso");
        jornada->Tecla("Escape");
        jornada->Esperar("a pergunta do WhatsApp", [&] {
            return jornada->Texto("mensagem") == QString::fromUtf8("Enviar o orçamento ao cliente por WhatsApp para aprovação?");
        });
        jornada->ClicarBotao("Sim");
        // The page printed to a PDF beside it, offered in the WhatsApp window.
        ASSERT_TRUE(jornada->EsperarJanela("frmWhatsOS", 90000));
        jornada->Esperar("o PDF como anexo", [&] { return jornada->Texto("chkAnexo").endsWith(".pdf"); }, 10000);
        EXPECT_TRUE(jornada->Perguntar("ACHAR chkAnexo").value("marcado").toBool());
        EXPECT_EQ(jornada->Texto("edtNumero"), "94991234567");
        EXPECT_EQ(jornada->Texto("memoMsg"), "Orcamento 1 de MARIA DA OFICINA: R$ 150,00");
        jornada->Foto("whatsapp-com-pdf");
        jornada->Tecla("F2");
        jornada->Esperar("a mensagem na fila", [&] { return Valor("select count(*) from MENSAGEM_ZAP") == "1"; });
        jornada->ClicarBotao("Entendi");  // "Mensagem gravada na fila, ..."
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Foto("lista-depois-do-envio");
    }
    void NaFila() {
        EXPECT_EQ(Valor("select ORIGEM || '|' || FONE || '|' || MENSAGEM from MENSAGEM_ZAP"),
                  "OS|5594991234567@c.us|Orcamento 1 de MARIA DA OFICINA: R$ 150,00");
        EXPECT_TRUE(Valor("select ANEXO from MENSAGEM_ZAP").endsWith(".pdf"));
        // The queued file is the printed quote: a PDF of one A4 page or more.
        auto c = banco.Conectar();
        TConsulta q(*c, QStringLiteral("select ANEXO_ARQUIVO from MENSAGEM_ZAP"));
        q.Abrir();
        ASSERT_FALSE(q.Vazia());
        const QByteArray pdf = q.Campo(0).ComoBytes();
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(20).toStdString();
        EXPECT_GT(pdf.size(), 1000);
        static const QRegularExpression a4(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+59[45]\\.?[0-9]*\\s+84[12]"));
        EXPECT_TRUE(a4.match(QString::fromLatin1(pdf)).hasMatch()) << "uma folha A4";
        const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR) + "/whatsapp";
        QDir().mkpath(pasta);
        QFile saida(pasta + "/orcamento_os_jornada.pdf");
        if (saida.open(QIODevice::WriteOnly)) saida.write(pdf);
        EXPECT_EQ(Valor("select DESCRICAO from OS_EVENTO where TIPO = 'WHATSAPP'"),
                  QString::fromUtf8("Mensagem ao cliente (ORCAMENTO) pelo Falador no número 94991234567"));
        EXPECT_EQ(LerTexto(NaPasta("Falador/iniciado.txt")).trimmed(), QDir(NaPasta("Falador")).absolutePath());
        EXPECT_EQ(jornada->Erros(), QStringList());
    }
    // The customer says yes: on the board (F8) the quote's card is dragged from
    // the quotes' column to the open orders' one, and a click on it opens the order.
    void AprovadoNoQuadro() {
        jornada->Menu({"MnOS", "MnServicos"});
        jornada->Esperar("a lista de O.S", [&] { return jornada->Texto("lblQtd") == QString::fromUtf8("1 O.S no período"); });
        jornada->Clicar("edtLoc");
        jornada->Tecla("F8");
        const QJsonObject quadro = jornada->Widget("quadroKanban");
        jornada->Foto("orcamento-no-quadro");
        // The board's columns are the type's statuses in their order, the
        // quotes' first, each 170 to 300 px wide with 12 px between; the first
        // card of a column sits under its title. These two spots are on the
        // first card of the first and of the second column at any of those widths.
        ASSERT_GE(quadro["w"].toInt(), 5 * (170 + 12) + 12);
        const QPoint primeira(40, 96), segunda(340, 96);
        jornada->Arrastar("quadroKanban", primeira, segunda);
        jornada->Esperar("o orcamento aprovado", [&] { return Valor("select SITUACAO from OS_MASTER") == "A"; });
        jornada->Foto("aprovado-no-quadro");
        jornada->Arrastar("quadroKanban", segunda, segunda);
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Esperar("a O.S do cartao", [&] { return jornada->Texto("edtNome") == "MARIA DA OFICINA"; });
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select count(*) from OS_MASTER where SITUACAO = 'O'"), "0");
    }
    // The card's click showed the order and left it chosen on the board:
    // F3 · Alterar opens it for editing, and a second service goes in by its barcode.
    void OutroServico() {
        jornada->Tecla("F3");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Esperar("a O.S aprovada", [&] { return jornada->Texto("edtNome") == "MARIA DA OFICINA"; });
        jornada->Clicar("edtProduto");
        jornada->Digitar("9990002");
        jornada->Tecla("Return");
        jornada->Esperar("o segundo servico", [&] { return jornada->Texto("lblTotal") == "Total: R$ 230,00"; });
        jornada->Foto("os-aprovada-com-dois-servicos");
    }
    // F3 finishes the order (its two services have no technician, so no
    // commission: the shop goes on); the customer is not told yet, and it is billed by F8.
    void Finalizar() {
        jornada->Tecla("F3");
        jornada->Esperar("o aviso da comissao", [&] {
            return jornada->Texto("mensagem").startsWith(QString::fromUtf8("2 serviço(s) sem técnico atribuído não gerarão comissão."));
        });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a confirmacao", [&] { return jornada->Texto("mensagem") == "Tem certeza que FINALIZAR OS?"; });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a O.S concluida", [&] { return Valor("select SITUACAO from OS_MASTER") == "F"; });
        jornada->Esperar("a oferta de avisar a cliente", [&] {
            return jornada->Texto("mensagem") == QString::fromUtf8("Avisar o cliente por WhatsApp que a OS está pronta?");
        });
        jornada->ClicarBotao(QString::fromUtf8("Não"));
        jornada->Esperar("a oferta de faturar", [&] { return jornada->Texto("mensagem").contains("Deseja FATURAR agora"); });
        jornada->ClicarBotao(QString::fromUtf8("Não"));
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        EXPECT_EQ(Valor("select TOTAL_GERAL from OS_MASTER"), "230.00");
    }
    void Faturar() {
        jornada->Tecla("F8");
        jornada->Esperar("a pergunta da NFS-e", [&] { return jornada->Texto("mensagem").contains("(2 servico(s) pendente(s))"); });
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a NFS-e autorizada", [&] { return Valor("select count(*) from NFSE_MASTER where SITUACAO = '2'") == "1"; });
        jornada->Foto("nfse-da-os-aprovada");
        jornada->ClicarBotao("Entendi");  // "NFS-e emitida"
        ASSERT_EQ(nfse.Notas().size(), 1);
        // Both service lines are on the authorised note.
        EXPECT_EQ(Valor("select count(*) from NFSE_DETALHE D join NFSE_MASTER M on M.CODIGO = D.FK_NFSE where M.SITUACAO = '2' "
                        "and D.FK_OS_DETALHE is not null"),
                  "2");
    }
    // 250 in cash for 230: 20 of change; the register is opened on the way.
    void Receber() {
        jornada->Esperar("a oferta de receber", [&] { return jornada->Texto("mensagem").contains("R$ 230,00 pendente(s)"); });
        jornada->ClicarBotao("Sim");  // "Deseja RECEBER agora?"
        ASSERT_TRUE(jornada->EsperarJanela("frmReceberOS"));
        jornada->Digitar("250");
        jornada->Tecla("Return");
        jornada->Esperar("o troco", [&] { return jornada->Texto("lblTroco") == "TROCO (dinheiro): R$ 20,00"; });
        jornada->Foto("recebimento-com-troco");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Sim");  // the change
        jornada->ClicarBotao("Sim");  // the closed register: open it now
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "100,00");
        jornada->Clicar("btAbrir");
        jornada->Esperar("o recebimento", [&] { return Valor("select count(*) from OS_PAGAMENTO") == "1"; });
        jornada->ClicarBotao("Entendi");  // "Recebimento registrado no caixa."
        EXPECT_EQ(Valor("select TIPO || '/' || VALOR from OS_PAGAMENTO"), "R/230.00");
        // The register takes what the order cost: the change did not stay in it.
        EXPECT_EQ(Valor("select sum(ENTRADA) || '/' || sum(coalesce(SAIDA, 0)) from CAIXA where FK_OS is not null"), "230.00/0.00");
    }
    // "Marcar a OS como FATURADA?": back on the board, its card is in the
    // billed column, and a click on it opens the order.
    void FaturadaNoQuadro() {
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a O.S faturada", [&] { return Valor("select SITUACAO from OS_MASTER") == "I"; });
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("a lista faturada", [&] { return jornada->Texto("cartaoFaturada") == "FATURADAS  1"; });
        const QJsonObject quadro = jornada->Widget("quadroKanban");
        jornada->Foto("faturada-no-quadro");
        // The billed column's place among the type's statuses, as the board lays them out.
        QStringList colunas;
        {
            auto c = banco.Conectar();
            TConsulta q(*c, QStringLiteral("select coalesce(nullif(trim(SITUACAO_ESPELHO), ''), 'A') from OS_STATUS where "
                                           "FK_OS_TIPO = 1 and coalesce(ATIVO, 'S') = 'S' order by ORDEM, CODIGO"));
            for (q.Abrir(); !q.Eof(); q.Proximo()) colunas << q.Campo(0).ComoTexto();
        }
        const int i = colunas.indexOf("I");
        ASSERT_GE(i, 0) << colunas.join(',').toStdString();
        const int n = colunas.size(), margem = 12;
        const int largura = std::max(170, std::min(300, (quadro["w"].toInt() - margem * n - margem) / n));
        const QPoint cartao(margem + i * (largura + margem) + 40, 96);
        ASSERT_LT(cartao.x(), quadro["w"].toInt());
        jornada->Arrastar("quadroKanban", cartao, cartao);
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOS"));
        jornada->Esperar("a O.S do cartao faturado", [&] { return jornada->Texto("edtNome") == "MARIA DA OFICINA"; });
        jornada->Foto("os-faturada-do-quadro");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(jornada->Erros(), QStringList());
    }
};

TEST_F(JornadaOrcamentoOS, OrcamentoImpressoNaListaVaiPeloWhatsAppComOPdf) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },         [&] { Cadastros(); },       [&] { TipoComecaComoOrcamento(); },
        [&] { MensagemDoOrcamento(); }, [&] { NovoOrcamento(); }, [&] { NaAgenda(); },      [&] { NoRelatorio(); },
        [&] { ImprimirEEnviar(); },  [&] { NaFila(); },          [&] { AprovadoNoQuadro(); }, [&] { OutroServico(); },
        [&] { Finalizar(); },        [&] { Faturar(); },         [&] { Receber(); },         [&] { FaturadaNoQuadro(); },
    };
    ApontarNFSeSimulada(nfse);
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
    }
}
}  // namespace
