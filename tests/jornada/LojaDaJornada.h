#pragma once
// The shop of the journeys: a temporary program folder and database, the
// company's certificate, the simulated authority, and the stages of a first
// day (first run, login, configuration, products, a sale, ...). Each journey
// file runs its own list of stages on this fixture.
#include "jornada/Jornada.h"

#include "core/data/Segredos.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/nfse/NFSeNacionalSimulada.h"
#include "sim/sefaz/SefazSimulada.h"
#include "sim/tef/TerminalTefSimulado.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <functional>
#include <vector>

inline const QString kLogin = QStringLiteral("DONO");
inline const QString kSenha = QStringLiteral("Loja#2026");

class Jornada : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        // Each journey keeps its pictures apart: the two run at the same time.
        const QString nome = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        jornada = std::make_unique<TJornada>(Pasta(), QStringLiteral(ARERAV_ARTEFATOS_DIR) + "/jornada/" + nome);
        if (!jornada->IniciarTela()) GTEST_SKIP() << "sem Xvfb/xdotool";
        GravarTexto(NaPasta("Banco.ini"), "[BD]\nIP=\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
        QDir().mkpath(NaPasta("Certificados"));
        certificado = CertificadosDeTeste::Gravar(NaPasta("Certificados/loja.pfx"),
                                                  CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "MERCADINHO BOA VISTA LTDA", "pfx"));
        sefaz = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        jornada->Ambiente("QUINTAVERA_SEFAZ_HOMOLOGACAO", sefaz->Base());
        jornada->Ambiente("QUINTAVERA_SEFAZ_CA", sefaz->ArquivoCA());
        // The tests run as root, where the embedded browser's sandbox cannot start.
        jornada->Ambiente("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    }
    void TearDown() override {
        jornada.reset();
        sefaz.reset();
        TesteComPasta::TearDown();
    }
    QString Valor(const QString& sql) {
        auto c = banco.Conectar();
        TConsulta q(*c, sql);
        q.Abrir();
        return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    }

    // First run: the schema is created, the company register opens, then the
    // first user's window; the program ends after the user is made.
    void PrimeiraExecucao() {
        jornada->Abrir();
        ASSERT_TRUE(jornada->EsperarJanela("frmEmpresa", 180000));
        jornada->Foto("empresa");
        const QList<QPair<QString, QString>> campos = {
            {"CNPJ", "11222333000181"}, {"IE", "150000006"}, {"RAZAO", "MERCADINHO BOA VISTA LTDA"}, {"FANTASIA", "BOA VISTA"},
            {"CNAE", "4711302"},        {"CEP", "66010000"},                    {"ENDERECO", "RUA DAS FLORES"},
            {"NUMERO", "10"},           {"BAIRRO", "CENTRO"},                   {"CIDADE", "BELEM"},
            {"UF", "PA"},               {"FONE", "9133334444"}};
        for (const auto& [campo, valor] : campos) jornada->Preencher(campo, valor);
        jornada->Clicar("btGravar");
        ASSERT_TRUE(jornada->EsperarJanela("FrmUsuarios"));
        jornada->Foto("primeiro-usuario");
        jornada->Preencher("edtLogin", kLogin);
        jornada->Preencher("edtSenha", kSenha);
        jornada->Preencher("edtRepetir", kSenha);
        jornada->Clicar("btnGravar");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(jornada->EsperarFim(), 0);
        EXPECT_EQ(Valor("select SUPERVISOR || ATIVO from USUARIOS where LOGIN = 'DONO'"), "SS");
        // The typed city, without its accent, gets its IBGE code from the
        // table of cities: the notes need it, and no look-up was made.
        EXPECT_EQ(Valor("select ID_CIDADE || '|' || ID_UF from EMPRESA where CODIGO = 1"), "1501402|15");
        // Nothing went wrong on the way, not even before the schema existed.
        EXPECT_EQ(jornada->Erros(), QStringList());
    }

    // A start with the user: the login window, then the main window.
    void Entrar() {
        jornada->Abrir();
        ASSERT_TRUE(jornada->EsperarJanela("frmAcesso", 120000));
        jornada->Widget("FCbUsuario");
        jornada->Foto("login");
        jornada->Escolher("FCbUsuario", kLogin);
        jornada->Esperar("a senha com o foco", [&] { return jornada->Perguntar("ACHAR edtsenha").value("foco").toBool(); }, 10000);
        jornada->Digitar(kSenha);
        jornada->Tecla("Return");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal", 120000));
        jornada->Foto("principal");
        jornada->SemAvisos();
    }

    // The first report of the run, the database's state from the menu: the
    // embedded browser was not loaded to open the program, and comes in with
    // the report's window, which shows the page.
    void PrimeiroRelatorio() {
        EXPECT_FALSE(jornada->Bibliotecas().contains("libQt6WebEngineCore")) << "o navegador embutido carregou na abertura";
        jornada->Menu({"MnConfigurações", "Comandos1", "MnEstadoBanco"});
        ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
        EXPECT_TRUE(jornada->Bibliotecas().contains("libQt6WebEngineCore"));
        jornada->Esperar("a pagina do relatorio pintada", [&] { return PaginaPintada(); }, 60000);
        jornada->Foto("primeiro-relatorio");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Esperar("o relatorio exibido", [&] { return jornada->Log("WebView").contains("exibido no WebView2"); });
    }

    // Whether the window in front shows a page: its report's dark title bar and
    // buttons, where the white wait panel and an unpainted page have none.
    bool PaginaPintada() {
        const QJsonObject janela = jornada->Perguntar("ESTADO")["modal"].toObject();
        const QString foto = NaPasta("pagina.png");
        if (janela.isEmpty() || !jornada->Perguntar("FOTO " + foto).value("achou").toBool()) return false;
        const QImage tela(foto);
        const QRect area = QRect(janela["x"].toInt(), janela["y"].toInt(), janela["w"].toInt(), janela["h"].toInt()) & tela.rect();
        qint64 escuros = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                if (qGray(tela.pixel(x, y)) < 80) ++escuros;
        return escuros * 4 * 100 > qint64(area.width()) * area.height();  // over 1 % of the window
    }

    // The configuration centre, as the first supervisor: NFC-e in homologation
    // with its CSC, the company's test certificate, this computer as a till.
    void Configurar() {
        jornada->Menu({"MnConfigurações", "MnCentralConfig"});
        ASSERT_TRUE(jornada->EsperarJanela("frmCentralConfig"));
        jornada->Foto("central");
        auto irPara = [&](const QString& opcao) {
            jornada->Preencher("edBusca", opcao);
            jornada->Tecla("Return");
        };
        irPara("Ambiente da Sefaz");
        jornada->Escolher("VENDAS_PARAMETROS.AMBIENTE", "Homologação");
        irPara("Biblioteca de seguranca");
        jornada->Escolher("VENDAS_PARAMETROS.TIPO_EMISSAO", "OpenSSL (arquivo .pfx)");
        irPara("Arquivo do certificado");
        jornada->Preencher("VENDAS_PARAMETROS.CAMINHO_CERTIFICADO", certificado);
        irPara("Senha do arquivo");
        jornada->Preencher("VENDAS_PARAMETROS.SENHACERTIFICADO", "pfx");
        // The schemas folder is left as a new shop has it: the program finds
        // the schemas it was built with by itself.
        irPara("ID do CSC");
        jornada->Preencher("VENDAS_PARAMETROS.IDTOKEN", "1");
        irPara("CSC da NFC-e");
        jornada->Preencher("VENDAS_PARAMETROS.TOKEN", "0123456789ABCDEF0123456789ABCDEF0123");
        irPara("Este computador e um caixa");
        jornada->Marcar("VENDAS_TERMINAIS.EH_CAIXA", true);
        irPara("Relatorio do fechamento de caixa");
        jornada->Escolher("VENDAS_TERMINAIS.TIPOFECHAMENTO", QString::fromUtf8("A4 padrão"));
        irPara("Mostrar o botao F4");
        jornada->Marcar("VENDAS_TERMINAIS.EXIBE_F4", true);
        // PIX on the shop's own key: the fixed QR code, confirmed by the cashier.
        irPara("Instituicao");
        for (int i = 0; i < 8 && !jornada->Existe("EMPRESA.API_PIX_BANCO"); ++i) jornada->Tecla("Return");
        jornada->Escolher("EMPRESA.API_PIX_BANCO", QString::fromUtf8("PIX Estático (QR fixo, confirmação manual)"));
        jornada->ClicarBotao("Configurar credenciais");
        ASSERT_TRUE(jornada->EsperarJanela("frmConfigPixPSP"));
        jornada->Preencher("CHAVE_PIX", "11222333000181");
        jornada->Foto("credenciais-pix");
        jornada->Clicar("btnSalvar");
        jornada->ClicarBotao("Entendi");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmCentralConfig"));
        jornada->Foto("central-preenchida");
        jornada->Tecla("F2");
        jornada->Esperar("as alterações gravadas", [&] { return jornada->Texto("lbPendente").contains("gravada"); });
        jornada->Foto("central-gravada");
        jornada->Clicar("btSair");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select AMBIENTE || '|' || IDTOKEN from VENDAS_PARAMETROS"), "1|1");
        EXPECT_EQ(Valor("select EH_CAIXA || EXIBE_F4 || TIPOFECHAMENTO from VENDAS_TERMINAIS"), "SS0");
        EXPECT_EQ(Valor("select API_PIX_BANCO || '|' || CHAVE_PIX from EMPRESA where CODIGO = 1"), "5|11222333000181");
    }

    // The permissions window's "Aplicar e Reiniciar": the program ends and is opened again.
    void Reiniciar() {
        jornada->Menu({"MnAcesso", "MnPermissoes"});
        ASSERT_TRUE(jornada->EsperarJanela("frmPermissoes"));
        jornada->Foto("permissoes");
        jornada->Clicar("btnReiniciar");
        jornada->ClicarBotao("Reiniciar agora");
        EXPECT_EQ(jornada->EsperarFim(), 0);
        Entrar();
    }

    void Sql(const QString& sql) {
        auto c = banco.Conectar();
        TConsulta(*c, sql).Executar();
    }

    // The program reaches the national NFS-e issuer simulated on this
    // computer, trusting its CA; before the program starts.
    void ApontarNFSeSimulada(const TNFSeNacionalSimulada& nfse) {
        jornada->Ambiente("QUINTAVERA_NFSE_NACIONAL", nfse.Base());
        jornada->Ambiente("QUINTAVERA_NFSE_CA", nfse.ArquivoCA());
    }
    // The shop bills services there: its municipal registration and regime,
    // the issuer's test environment and the certificate's password.
    void LojaEmiteNFSe() {
        Sql(QStringLiteral("update EMPRESA set IM = '123456', CRT = '3', NFSE_AMBIENTE = '0', ATIVAR_REFORMA = FALSE where CODIGO = 1"));
        Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, SENHACERTIFICADO) values (1, '%1') matching (EMPRESA)")
                .arg(ProtegerSegredo(QStringLiteral("pfx"))));
    }

    // The state's IBPT file imported through its screen: read with
    // "Atualizar", written with "Confirmar". The products' NCMs must be in the
    // table. A new owner reaches the screen from the bell's notice that the
    // table is empty ("Importar IBPT"); Fiscal > Tabelas Fiscais > IBPT is the
    // other way in.
    enum class TCaminhoIBPT { PelaNotificacao, PeloMenu };
    void ImportarIBPT(TCaminhoIBPT caminho = TCaminhoIBPT::PelaNotificacao) {
        QDir().mkpath(NaPasta("IBPT"));
        const QString arquivo = NaPasta("IBPT/TabelaIBPTaxPA.csv");
        GravarTexto(arquivo,
                    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
                    "chave;versao;fonte\n"
                    "22021000;;0;\"Aguas minerais\";7.85;10.45;19.00;0.00;01/12/2026;31/01/2027;9C4A1B;26.2.A;IBPT\n"
                    "19053100;;0;\"Bolachas e biscoitos\";7.85;10.45;19.00;0.00;01/12/2026;31/01/2027;9C4A1B;26.2.A;IBPT\n"
                    "22021000;01;0;\"Aguas com Ex\";7.85;10.45;19.00;0.00;01/12/2026;31/01/2027;9C4A1B;26.2.A;IBPT\n");
        if (caminho == TCaminhoIBPT::PeloMenu) {
            jornada->Menu({"MnFiscal", "MnFiscalTabelas", "MnIBPT"});
        } else {
            jornada->Clicar("sino");
            jornada->Widget("cardIBPT");
            jornada->Foto("notificacao-ibpt");
            jornada->Clicar("cardIBPT");
        }
        ASSERT_TRUE(jornada->EsperarJanela("frmIBPT"));
        jornada->Preencher("edCaminho", arquivo);
        jornada->Clicar("btAtualizar");
        jornada->ClicarBotao("Entendi");  // "Iniciando a importação de 3 registros..."
        jornada->Esperar("a leitura do arquivo", [&] { return jornada->Texto("lblQuantidade") == "Quantidade de itens: 2"; });
        jornada->Foto("ibpt");
        jornada->Clicar("btConfirmar");
        jornada->ClicarBotao("Sim");
        jornada->ClicarBotao("Entendi");  // "NCMS inseridos com sucesso!"
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        EXPECT_EQ(Valor("select list(CODIGO || ':' || VIGENCIAFIM, ' ') from (select * from IBPT order by CODIGO)"),
                  "19053100:31/01/2027 22021000:31/01/2027");
    }

    // Two products through the product list and register.
    void Produtos() {
        jornada->Menu({"MnEstoque", "MnProdutos"});
        jornada->Widget("btNovo");
        jornada->Foto("produtos");
        CadastrarProduto("AGUA MINERAL 500ML", "7891000100103", "22021000", "2,50");
        CadastrarProduto("BISCOITO MAIZENA 200G", "7891000100110", "19053100", "4,90");
        EXPECT_EQ(Valor("select list(DESCRICAO || ':' || PR_VENDA || ':' || cast(QTD_ATUAL as integer), ' ') from "
                        "(select * from PRODUTO order by CODIGO)"),
                  "AGUA MINERAL 500ML:2.50:10 BISCOITO MAIZENA 200G:4.90:10");
    }
    void CadastrarProduto(const QString& descricao, const QString& barras, const QString& ncm, const QString& preco) {
        jornada->Clicar("btNovo");
        ASSERT_TRUE(jornada->EsperarJanela("FrmCadProduto"));
        jornada->Preencher("edDESCRICAO", descricao);
        jornada->Preencher("edCODBARRA", barras);
        jornada->Escolher("cbGRUPO", "DIVERSOS");
        jornada->Escolher("cbFK_MARCA", "DIVERSOS");
        jornada->Preencher("edPR_VENDA", preco);
        jornada->Preencher("edESTOQUE_INICIAL", "10");
        jornada->Clicar("btSecao2");
        jornada->Preencher("edNCM", ncm);
        jornada->Foto("produto");
        jornada->Clicar("btGravar");
        jornada->Esperar("o produto gravado", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    // The till: the register opened with its change fund; a sale by barcode,
    // by description and with a quantity; an item cancelled with its reason.
    void Vender() {
        jornada->Menu({"MnVendas", "MnPDV"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Foto("caixa-fechado");
        jornada->Clicar("btnCaixa");
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "100,00");
        jornada->Clicar("btAbrir");
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Esperar("o caixa aberto", [&] { return Valor("select SITUACAO from CONTAS where CODIGO = 2") == "A"; });
        // The products on the sale, as "product x quantity".
        auto linhas = [&] {
            return Valor("select list(ID_PRODUTO || 'x' || cast(QTD as integer), ' ') from (select * from VENDAS_DETALHE "
                         "order by ITEM)");
        };
        auto item = [&](const QString& entrada, const QString& esperado) {
            jornada->Clicar("EdtProdutoP");
            jornada->Digitar(entrada);
            jornada->Tecla("Return");
            jornada->Esperar("a venda com " + esperado, [&] { return linhas() == esperado; });
        };
        item("7891000100103", "1x1");            // by barcode
        item("bisc", "1x1 2x1");                 // by the start of the description, in lower case
        item("3*7891000100103", "1x4 2x1");      // three more of the first: its quantity changes
        jornada->Foto("caixa-itens");
        // The biscuit goes out again, with the reason asked for.
        jornada->Clicar("EdtProdutoP");
        jornada->Tecla("Down");
        jornada->Clicar("btnExcluirItem");
        jornada->ClicarBotao("Sim");
        jornada->EsperarJanela("frmMotivoAuditoria");
        jornada->Clicar("cbMotivo");
        jornada->Tecla("Down");
        jornada->Tecla("Return");
        jornada->Esperar("um motivo escolhido", [&] { return !jornada->Texto("cbMotivo").isEmpty(); }, 10000);
        jornada->Preencher("edtDetalhe", "CLIENTE DESISTIU");
        jornada->Foto("motivo");
        jornada->ClicarBotao("Confirmar");
        jornada->Esperar("o item cancelado", [&] { return linhas() == "1x4"; });
        jornada->Foto("caixa-item-cancelado");
    }

    // The payment window: part by PIX, the rest in cash with change; Enter
    // concludes. A new computer is an order terminal, so the closing offers
    // the order by itself; the cashier declines it with Esc and F4 emits the
    // NFC-e, which the simulated authority authorises.
    void Pagar() {
        jornada->Clicar("btnFinaliza");
        ASSERT_TRUE(jornada->EsperarJanela("frmFechaVenda"));
        // The screen offers the whole in cash; Esc takes that back.
        jornada->Esperar("o total em dinheiro", [&] { return jornada->Texto("rotTotal") == "10,00"; });
        jornada->Foto("pagamento");
        jornada->Clicar("edtValorPgto");
        jornada->Tecla("Escape");
        jornada->Esperar("o total a receber", [&] { return jornada->Texto("edtValorPgto") == "10,00"; });
        jornada->Preencher("edtValorPgto", "4,00");
        jornada->Clicar("cartaoFpg4");
        jornada->Esperar("o que falta depois do PIX", [&] { return jornada->Texto("edtValorPgto") == "6,00"; });
        jornada->Preencher("edtValorPgto", "20,00");
        jornada->Clicar("cartaoFpg1");
        jornada->Esperar("o troco", [&] {
            return jornada->Texto("rotValorPgto") == "TROCO" && jornada->Texto("edtValorPgto") == "14,00";
        });
        jornada->Foto("pagamento-troco");
        jornada->Clicar("edtValorPgto");
        jornada->Tecla("Return");
        // The PIX goes to the shop's fixed QR code; the cashier sees the
        // money arrive on the customer's phone and confirms it.
        ASSERT_TRUE(jornada->EsperarJanela("frmAguardarGeracaoPix"));
        jornada->Esperar("o PIX de 4,00", [&] { return jornada->Texto("lblValor") == "R$ 4,00"; });
        jornada->Foto("pix-estatico");
        jornada->ClicarBotao("PIX RECEBIDO (ENTER)");
        jornada->Esperar("a pergunta do pedido", [&] {
            return jornada->Texto("mensagem").contains("O que fazer com o pedido?");
        });
        jornada->Foto("pergunta-do-pedido");
        jornada->Tecla("Escape");
        jornada->Esperar("a venda fechada com o troco", [&] { return jornada->Texto("rotTroco") == "14,00"; });
        EXPECT_TRUE(jornada->Log("Fechamento").contains("desfecho recusado na pergunta do cupom"));
        jornada->Foto("desfecho");
        jornada->Clicar("cxTransmitir");
        jornada->ClicarBotao("Imprimir");
        jornada->Esperar("a NFC-e autorizada", [&] { return Valor("select SITUACAO from NFCE_MASTER") == "T"; }, 60000);
        // This computer has no printer: the program says the note is
        // authorised and that the coupon did not come out.
        LerAviso("o aviso de que o cupom nao saiu", "nfce-sem-impressora", [](const QString& m) {
            return m.startsWith("A NFC-e foi AUTORIZADA") && m.contains(QString::fromUtf8("não tem impressora configurada"));
        });
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Foto("caixa-depois-da-venda");
        EXPECT_EQ(sefaz->Autorizadas().size(), 1);
    }

    // A message box whose text `casa` accepts: pictured, then closed by its first button.
    void LerAviso(const QString& oque, const QString& foto, const std::function<bool(const QString&)>& casa) {
        jornada->Esperar(oque, [&] { return casa(jornada->Texto("mensagem")); });
        jornada->Foto(foto);
        jornada->Clicar("botao0");
    }

    // Ctrl+I at the till: the day's NFC-e listed and printed again.
    void Reimprimir() {
        jornada->Clicar("EdtProdutoP");
        jornada->Tecla("ctrl+i");
        ASSERT_TRUE(jornada->EsperarJanela("frmReimprimir"));
        jornada->Foto("reimpressao");
        jornada->Clicar("btnImprimir");
        // No printer here either: the DANFCe is made again as a PDF, and the program says where it is.
        LerAviso("o aviso da reimpressao sem impressora", "reimpressao-sem-impressora", [](const QString& m) {
            return m.contains(QString::fromUtf8("não tem impressora configurada")) && m.contains("-nfe.pdf");
        });
        EXPECT_EQ(QDir(NaPasta("NFCe/PDF")).entryList({"*-nfe.pdf"}).size(), 1);
        jornada->Clicar("btnFechar");
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
    }

    // F9: a withdrawal with its receipt asked for; this computer has no
    // receipt printer, and the program says so.
    void Sangria() {
        // F8 to F10 sit under "Mais" on a screen of this width: the operator uses the key.
        jornada->Clicar("EdtProdutoP");
        jornada->Tecla("F9");
        ASSERT_TRUE(jornada->EsperarJanela("FrmSuprimento_Sangria"));
        jornada->Preencher("edtHistorico", "SANGRIA DO MEIO DIA");
        jornada->Preencher("edtValor", "50,00");
        jornada->Escolher("cbPlano", "RETIRADA DE CAIXA");
        jornada->Foto("sangria");
        jornada->Clicar("btnGravar");
        jornada->ClicarBotao("Sim");
        LerAviso("o aviso de que o comprovante nao saiu", "sangria-sem-impressora", [](const QString& m) {
            return m.startsWith(QString::fromUtf8("Este computador não tem impressora de cupom"));
        });
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
    }

    // F8 shows the shift; F2 closes it with the counted cash and F10, the
    // summary goes to a PDF, and the till closes with the register.
    void FecharCaixa() {
        jornada->Clicar("EdtProdutoP");
        jornada->Tecla("F8");
        ASSERT_TRUE(jornada->EsperarJanela("frmResumoCaixa"));
        // Fund 100,00 + cash 6,00 (20,00 less 14,00 change) - withdrawal 50,00.
        jornada->Esperar("o saldo em dinheiro", [&] { return jornada->Texto("lblDinheiro") == "56,00"; }, 10000);
        EXPECT_FALSE(jornada->Existe("btnFinalizar"));
        jornada->Foto("resumo");
        jornada->Clicar("btnFechar");
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Clicar("btnCaixa");
        jornada->ClicarBotao("Sim");
        ASSERT_TRUE(jornada->EsperarJanela("frmResumoCaixa"));
        jornada->Preencher("edtValor", "56,00");
        jornada->Foto("fechamento");
        jornada->Clicar("btnFinalizar");
        jornada->Esperar("o caixa fechado", [&] { return Valor("select SITUACAO from CONTAS where CODIGO = 2") == "F"; });
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        jornada->Foto("caixa-fechado-no-fim-do-dia");
        const QStringList pdfs = QDir(NaPasta("Relatorio/pdf")).entryList({"RelResumoCaixaPadrao_*.pdf"});
        ASSERT_EQ(pdfs.size(), 1);
        QFile pdf(NaPasta("Relatorio/pdf/") + pdfs.first());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    }

    // The terminals panel lists this computer's program.
    void Terminais() {
        jornada->Menu({"MnConfigurações", "MnPainelTerminais"});
        ASSERT_TRUE(jornada->EsperarJanela("frmPainelTerminais"));
        jornada->Esperar("este programa no painel", [&] { return jornada->Texto("resumo0").startsWith("1 programa em 1 computador"); });
        jornada->Foto("painel-terminais");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    // The till again: the register shows closed, and the next one opens.
    void AbrirDeNovo() {
        const QString lote = Valor("select max(LOTE) from CONTAS_MOVIMENTO");
        jornada->Menu({"MnVendas", "MnPDV"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Esperar("o caixa fechado na tela", [&] { return jornada->Texto("lbl_StatusCaixa") == "CAIXA FECHADO"; }, 10000);
        jornada->Clicar("btnCaixa");
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "80,00");
        jornada->Clicar("btAbrir");
        jornada->Esperar("o caixa aberto de novo", [&] {
            return Valor("select SITUACAO from CONTAS where CODIGO = 2") == "A" && Valor("select LOTE from CONTAS where CODIGO = 2") != lote;
        });
        jornada->Foto("caixa-aberto-de-novo");
    }

    // This computer's card terminal on the simulated manager, the card
    // methods charged through it, and the card network's library for the
    // power-failure undo (its calls written to a file).
    void LigarTerminalDeCartao() {
        tef = std::make_unique<TTerminalTefSimulado>();
        Sql(QStringLiteral("update VENDAS_TERMINAIS set USA_TEF = 'S', TEF_GERENCIADOR = 1, TEF_SERVIDOR_PROD = '%1' where "
                           "EH_CAIXA = 'S'")
                .arg(tef->Endereco()));
        Sql("update FORMA_PAGAMENTO set USA_TEF = 'S', TIPO_FINANCIAMENTOTEF = 1 where CODIGO in (3, 7)");
        GravarTexto(NaPasta("pgweb-roteiro.txt"), "init=0\nconfirmacao=0\n");
        jornada->Ambiente("PathPGWebLib", ARERAV_PGWEB_TESTE);
        jornada->Ambiente("PGWEB_TESTE_ROTEIRO", NaPasta("pgweb-roteiro.txt"));
        jornada->Ambiente("PGWEB_TESTE_REGISTRO", NaPasta("pgweb-registro.txt"));
    }
    int Recebidos(const QString& comeco) {
        int n = 0;
        for (const QString& r : tef->Recebidos()) n += r.startsWith(comeco);
        return n;
    }
    QStringList RespostasGuardadas() { return QDir(NaPasta("tef/PGWeb")).entryList({"*.tef"}, QDir::Files); }

    // The till with one water (2,50): 1,00 on the credit card and the rest on
    // the debit card. The credit card is approved; the debit card's terminal
    // asks the cashier a question, and the power goes right then.
    void CartaoEQuedaDeEnergia() {
        jornada->Menu({"MnVendas", "MnPDV"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Clicar("btnCaixa");
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "50,00");
        jornada->Clicar("btAbrir");
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Esperar("o caixa aberto", [&] { return Valor("select SITUACAO from CONTAS where CODIGO = 2") == "A"; });
        jornada->Clicar("EdtProdutoP");
        jornada->Digitar("7891000100103");
        jornada->Tecla("Return");
        jornada->Esperar("a agua na venda", [&] { return Valor("select count(*) from VENDAS_DETALHE") == "1"; });
        tef->ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
        tef->ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar,
                             {QJsonObject{{"evento", "menu"}, {"titulo", "CONFIRME O CARTAO"}, {"opcoes", QJsonArray{"1 - SIM", "2 - NAO"}}}});
        jornada->Clicar("btnFinaliza");
        ASSERT_TRUE(jornada->EsperarJanela("frmFechaVenda"));
        jornada->Esperar("o total em dinheiro", [&] { return jornada->Texto("rotTotal") == "2,50"; });
        jornada->Clicar("edtValorPgto");
        jornada->Tecla("Escape");
        jornada->Esperar("o total a receber", [&] { return jornada->Texto("edtValorPgto") == "2,50"; });
        jornada->Preencher("edtValorPgto", "1,00");
        jornada->Clicar("cartaoFpg3");
        jornada->Esperar("o que falta no debito", [&] { return jornada->Texto("edtValorPgto") == "1,50"; });
        jornada->Clicar("cartaoFpg7");
        jornada->Foto("cartoes");
        jornada->Clicar("btnConcluir");
        jornada->Esperar("o segundo cartao esperando o caixa", [&] { return Recebidos("pagar ") == 2 && tef->Pendentes().size() == 1; }, 60000);
        jornada->Foto("pergunta-do-terminal");
        ASSERT_EQ(RespostasGuardadas().size(), 1) << "a aprovacao do primeiro cartao devia estar guardada";
        jornada->Matar();
        EXPECT_EQ(Recebidos("confirmar "), 0);
        EXPECT_EQ(Valor("select count(*) from VENDAS_FPG where FEZ_TEF = 'S'"), "1");
    }

    // The next start: the open sale comes back to the till; concluding it
    // starts the card terminal, which first undoes the dead run's approval at
    // the card network as a power failure; that card is charged again with
    // the debit one, and both are confirmed once the NFC-e is out.
    void VoltaDepoisDaQueda() {
        Entrar();
        jornada->Menu({"MnVendas", "MnPDV"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Esperar("a venda de volta ao caixa", [&] { return jornada->Texto("lbl_StatusCaixa") != "CAIXA FECHADO"; }, 10000);
        jornada->Foto("caixa-depois-da-queda");
        tef->ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
        tef->ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
        jornada->Clicar("btnFinaliza");
        ASSERT_TRUE(jornada->EsperarJanela("frmFechaVenda"));
        jornada->Foto("pagamento-depois-da-queda");
        // The approved credit card is still on the sale; the rest goes on the debit card again.
        jornada->Esperar("o que falta a receber", [&] { return jornada->Texto("edtValorPgto") == "1,50"; });
        jornada->Clicar("cartaoFpg7");
        jornada->Clicar("btnConcluir");
        // The terminal, started for this payment, undid the dead run's card of
        // this open sale: the cashier is told nothing was charged.
        LerAviso("o aviso do cartao desfeito", "cartao-desfeito",
                 [](const QString& m) { return m.contains(QString::fromUtf8("(NSU 1001)")) && m.contains("foi desfeito"); });
        // Both cards approved, the note goes out before they are confirmed.
        jornada->Esperar("a pergunta da NFC-e", [&] { return jornada->Texto("mensagem").contains("Emitir a NFC-e desta venda"); }, 60000);
        EXPECT_EQ(Recebidos("confirmar "), 0);
        jornada->Foto("nfce-com-cartoes-aprovados");
        jornada->ClicarBotao("Imprimir");
        jornada->Esperar("a NFC-e autorizada", [&] { return Valor("select SITUACAO from NFCE_MASTER") == "T"; }, 60000);
        LerAviso("o aviso de que o cupom nao saiu", "nfce-sem-impressora",
                 [](const QString& m) { return m.startsWith("A NFC-e foi AUTORIZADA"); });
        jornada->Esperar("os dois cartoes confirmados", [&] { return Recebidos("confirmar ") == 2; }, 60000);
        jornada->Foto("cartoes-confirmados");
    }

    TBancoTemporario banco;
    std::unique_ptr<TTerminalTefSimulado> tef;
    std::unique_ptr<TSefazSimulada> sefaz;
    std::unique_ptr<TJornada> jornada;
    QString certificado;
};
