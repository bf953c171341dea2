// Every screen of the program drawn into PNG files (build/artefatos/galeria/
// telas, or the folder in ARERAV_GALERIA), over a migrated database with a
// company and two users: login, main window, users, first user, permissions,
// own password, the migration progress window and the compaction window.
// scripts/galeria.sh runs it under a virtual X display.
#include "access/FrmUsuarios.h"
#include "access/central/RegistroCentral.h"
#include "checkout/telas/FrmAguardarGeracaoPix.h"
#include "checkout/RegistroPix.h"
#include "checkout/telas/FrmPixConciliacao.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "sim/psp/PspNaLoja.h"
#include "checkout/telas/FrmMaquinaCartao.h"
#include "checkout/telas/FrmVinculaPagamento.h"
#include "settings/CentralConfig.h"
#include "settings/RegistroConfiguracoes.h"
#include "access/frmBackup.h"
#include "access/frmEmpresa.h"
#include "catalog/telas/FormSimuladorEtiqueta.h"
#include "registers/telas/FrmConfigPixPSP.h"
#include "access/SenhaUsuario.h"
#include "access/frmAcesso.h"
#include "ui/kit/Campos.h"
#include "access/frmPermissoes.h"
#include "catalog/telas/FrmBuscaWeb.h"
#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmCardex.h"
#include "catalog/FilaEtiquetas.h"
#include "catalog/telas/FrmBalanca.h"
#include "catalog/telas/FrmEmbalagem.h"
#include "catalog/telas/FrmEtiquetas.h"
#include "platform/base/PastaDoPrograma.h"
#include "catalog/telas/FrmProdutos.h"
#include "app/mainwindow/RegistroTelas.h"
#include "catalog/AjusteEstoque.h"
#include "catalog/SerieProduto.h"
#include "catalog/telas/FrmAcerta.h"
#include "catalog/telas/FerramentasEstoqueTelas.h"
#include "catalog/telas/FrmAjustaPreco.h"
#include "catalog/telas/FrmFabricar.h"
#include "catalog/telas/FrmGradeAuto.h"
#include "catalog/telas/FrmInventario.h"
#include "catalog/telas/FrmMovManual.h"
#include "catalog/telas/FrmPromocoes.h"
#include "catalog/telas/RelatoriosEstoque.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "catalog/telas/FrmTabelaPreco.h"
#include "catalog/telas/FrmTabelaPrecoItens.h"
#include "core/dialogs/Dialogo.h"
#include "app/mainwindow/frmPrincipal.h"
#include "ui/shell/Sidebar.h"
#include "schema/telas/FormScript.h"
#include "schema/telas/FormPainelTerminais.h"
#include <QPlainTextEdit>
#include "ui/Roteiro.h"
#include <QLineEdit>
#include "core/data/Permissoes.h"
#include "core/data/Dados.h"
#include "fiscal/nfce/telas/FrmImportaXML.h"
#include "fiscal/nfce/telas/FrmNFCe.h"
#include "fiscal/rules/telas/FrmBuscaTribNCM.h"
#include "fiscal/rules/telas/FrmCFOP.h"
#include "fiscal/rules/telas/FrmCadTribNcm.h"
#include "fiscal/rules/telas/FrmConsultaFiscal.h"
#include "fiscal/rules/telas/FrmIBPT.h"
#include "fiscal/rules/telas/FrmRepasseNCM.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "fiscal/rules/telas/Frmibs.h"
#include "galeria/CabeNaTela.h"
#include "support/QuandoAparecer.h"
#include "platform/db/Consulta.h"
#include "registers/telas/FrmCadCaixa.h"
#include "registers/telas/FrmCadPessoa.h"
#include "registers/telas/FrmCaixa.h"
#include "registers/telas/FrmContas.h"
#include "registers/telas/FrmFPG.h"
#include "registers/telas/FrmPlano.h"
#include "registers/telas/FrmRecibo.h"
#include "registers/telas/FrmBaixaReceber.h"
#include "registers/telas/FrmCadPessoaRapido.h"
#include "registers/telas/FrmCadReceber.h"
#include "registers/telas/FrmConsCliente.h"
#include "registers/telas/FrmConsReceber.h"
#include "registers/telas/PecasDasTelas.h"
#include "registers/telas/FrmFichaCliente.h"
#include "registers/telas/FrmPessoas.h"
#include "registers/telas/FrmTransportadora.h"
#include "registers/telas/FrmVendedores.h"
#include "registers/telas/Webcam.h"
#include "schema/telas/FormAtualizacao.h"
#include "schema/telas/FormCompactar.h"
#include "schema/telas/FrmCorrecoes.h"
#include "schema/telas/JanelaMigracao.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/NotificacaoUI.h"

#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include "ui/kit/Abas.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void Salvar(QWidget* w, const QString& nome) { Fotografar(w, nome); }

// Runs `acao` on the first visible top-level window of type T that `pronta`
// accepts; a window that has not come in 30 s fails the picture and closes the
// modal window that holds the test.
template <class T>
void Quando(std::function<void(T*)> acao, std::function<bool(T*)> pronta = {}) {
    QuandoAparecer<T>(acao, pronta, [] {
        ADD_FAILURE() << "a janela esperada nao apareceu";
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }, 30000);
}

class Galeria : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        ASSERT_TRUE(TemFonteDeIcones());
        uSenhaUsuario::DefinirIteracoes(1000);
        dados = std::make_unique<TDados>();
        dados->Conexao.Params = banco.Parametros();
        dados->Conexao.Conectar();
        dados->nometerminal = "CAIXA-01";
        Sql("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO, CNPJ) VALUES (1, 'MERCADINHO BOA VISTA', "
            "'BOA VISTA COMERCIO DE ALIMENTOS LTDA', '11222333000181')");
        Usuario(1, "GERENTE", "S");
        Usuario(2, "CAIXA", "N");
        dados->idEmpresa = 1;
        dados->idUsuario = 1;
        dados->vUsuario = "GERENTE";
    }
    void TearDown() override {
        dados.reset();
        uSenhaUsuario::DefinirIteracoes(600000);
        TesteComPasta::TearDown();
    }
    void Sql(const QString& sql) { TConsulta(dados->Conexao, sql).Executar(); }
    void Usuario(int codigo, const QString& login, const QString& supervisor) {
        TConsulta q(dados->Conexao, "INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR, SENHA_CASO) "
                                    "VALUES (:C, :L, :S, 'S', :SUP, 'S')");
        q.Param("C") = codigo;
        q.Param("L") = login;
        q.Param("S") = uSenhaUsuario::FormaArmazenada("senha");
        q.Param("SUP") = supervisor;
        q.Executar();
    }
    TBancoMigrado banco;
    std::unique_ptr<TDados> dados;
};
}

TEST_F(Galeria, LoginEJanelaPrincipal) {
    GanchosPrincipal().InstalarSino = [](QWidget* dono, QWidget* barra) { TNotificacaoUI::Instalar(dono, barra); };
    auto janela = std::make_unique<TfrmPrincipal>(*dados);
    janela->GarantirSaida = [] {};
    Quando<TfrmAcesso>([](TfrmAcesso* a) {
        a->FCbUsuario->SetItemIndex(a->FCbUsuario->Itens().indexOf("GERENTE"));
        a->edtsenha->setText("senha");
        Salvar(a, "login");
        a->Entrar();
    });
    ASSERT_TRUE(janela->Abrir());
    janela->showNormal();
    janela->resize(1440, 760);
    Salvar(janela.get(), "principal");
    // The side-bar layout with a favourite, an open category and the account.
    Sql("UPDATE EMPRESA SET MENU_LATERAL = 'S' WHERE CODIGO = 1");
    Sql("INSERT INTO MENU_FAVORITO (FK_EMPRESA, FK_USUARIO, MENU, ORDEM) VALUES (1, 1, 'MnUsuarios', 1)");
    janela->MontarMenuLateral();
    ASSERT_NE(janela->Sidebar(), nullptr);
    janela->Sidebar()->Revelar(janela->AcharItemMenu("MnTabelasCampos"));
    Salvar(janela.get(), "principal-menu-lateral");
    janela->Sidebar()->Busca()->setText("caixa");
    Salvar(janela->Sidebar(), "menu-lateral-busca");
    janela->Sidebar()->Busca()->clear();
    janela->Sidebar()->SetRecolhida(true);
    Salvar(janela.get(), "principal-menu-recolhido");
    janela->hide();
    GanchosPrincipal().InstalarSino = {};
}

TEST_F(Galeria, TelasDeAcesso) {
    // The screens registered and every right granted, as after the first login.
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    {
        TFrmUsuarios usuarios(nullptr, false, "MnUsuarios");
        Salvar(&usuarios, "usuarios");
    }
    {
        TFrmUsuarios primeiro(nullptr, true, "MnUsuarios");
        Salvar(&primeiro, "primeiro-usuario");
    }
    {
        TfrmPermissoes permissoes;
        permissoes.EscolherUsuario(0);
        Salvar(&permissoes, "permissoes");
    }
    {
        TFrmTrocaSenha senha;
        Salvar(&senha, "alterar-senha");
    }
}

// The product list and every section of the product register, over a small
// catalogue with a kit sold by grid.
TEST_F(Galeria, Produtos) {
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    Sql("INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'MERCEARIA', 'S')");
    Sql("INSERT INTO MARCA (CODIGO, DESCRICAO) VALUES (1, 'BOA SAFRA')");
    Sql("UPDATE OR INSERT INTO UNIDADE (CODIGO, DESCRICAO) VALUES ('UN', 'UNIDADE') MATCHING (CODIGO)");
    const char* nomes[] = {"ARROZ TIPO 1 5KG", "FEIJAO CARIOCA 1KG", "ACUCAR CRISTAL 2KG", "CAFE TORRADO 500G",
                           "OLEO DE SOJA 900ML", "CESTA BASICA"};
    for (int i = 0; i < 6; ++i) {
        TConsulta q(dados->Conexao, "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, FK_MARCA, UNIDADE, DT_CADASTRO, "
                                    "QTD_ATUAL, PR_CUSTO, PR_VENDA, ATIVO, CODBARRA, GRADE, COMPOSICAO, CONTROLA_LOTE) "
                                    "VALUES (:C, 1, :D, 1, 1, 'UN', CURRENT_DATE, :Q, :PC, :PV, 'S', :B, :G, :K, 'N')");
        q.Param("C") = i + 1;
        q.Param("D") = QString::fromLatin1(nomes[i]);
        q.Param("Q") = 10 * (i + 1);
        q.Param("PC") = QVariant::fromValue(Decimal::DeInteiro(3 + i));
        q.Param("PV") = QVariant::fromValue(Decimal::DeInteiro(5 + 2 * i));
        q.Param("B") = QStringLiteral("78910001001%1").arg(i, 2, 10, QLatin1Char('0'));
        q.Param("G") = i == 5 ? "S" : "N";
        q.Param("K") = i == 5 ? "S" : "N";
        q.Executar();
    }
    Sql("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, COR, TAMANHO, QTD, PRECO, PRECO_ATACADO, CODBARRAS) "
        "VALUES (1, 6, 'CESTA', 'DIVERSAS', 'P', 4, 0, 0, '0410000000016')");
    Sql("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO, CUSTO, TOTAL) VALUES (6, 1, 1, 5, 3, 5)");
    Sql("INSERT INTO PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO, CUSTO, TOTAL) VALUES (6, 2, 2, 7, 4, 14)");
    dados->eSupervisor = true;
    {
        TfrmProdutos lista(*dados, "MnProdutos");
        Salvar(&lista, "produtos-lista");
    }
    Sql("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S, TRANSACAO) VALUES "
        "(1, 1, CURRENT_DATE, 12, 0, 'E', 'ENTRADA MANUAL CAD.PRODUTO')");
    Sql("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, QTD_A, QTD_F, E_S, TRANSACAO) VALUES "
        "(2, 1, CURRENT_DATE, 2, 0, 'S', 'PERDAS/DISCARTES')");
    {
        TFrmCardex ficha(*dados, 1, QString());
        ficha.MostrarLista(1);
        Salvar(&ficha, "produto-historico");
        TFrmBuscaWeb busca;
        busca.edtbusca->setText("ARROZ TIPO 1 5KG");
        Salvar(&busca, "produto-busca-web");
    }
    TFrmCadProduto cadastro(*dados, 6);
    const char* secoes[] = {"configuracao", "tributacao", "kit-grade-lote", "precos", "balanca"};
    cadastro.Marca("PRODUTO_PESADO")->setChecked(true);
    for (int i = 0; i < 5; ++i) {
        cadastro.MostrarSecao(i);
        Salvar(&cadastro, QStringLiteral("produto-cadastro-") + QLatin1String(secoes[i]));
    }
}

TEST_F(Galeria, TabelasDePreco) {
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    const char* nomes[] = {"ARROZ TIPO 1 5KG", "FEIJAO CARIOCA 1KG", "ACUCAR CRISTAL 2KG"};
    for (int i = 0; i < 3; ++i)
        Sql(QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, PR_VENDA, ATIVO) VALUES "
                           "(%1, 1, '%2', 1, CURRENT_DATE, %3, 'S')")
                .arg(i + 1)
                .arg(QLatin1String(nomes[i]))
                .arg(20 + 5 * i));
    Sql("INSERT INTO TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) VALUES (1, 'ATACADO', 1, 'S', 0, 'F')");
    Sql("INSERT INTO TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) VALUES (2, 'CLIENTE VIP', 1, 'S', -10, 'P')");
    Sql("INSERT INTO TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) VALUES (3, 'FUNCIONARIOS', 1, 'N', 5, 'P')");
    Sql("INSERT INTO TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) VALUES (1, 1, 1, 18.9, 0, 1)");
    Sql("INSERT INTO TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) VALUES (2, 1, 2, 22.5, 0, 1)");
    dados->eSupervisor = true;
    TfrmTabelaPreco tabelas(*dados, "MnTabelaPreco");
    Salvar(&tabelas, "tabelas-de-preco");
    tabelas.Alterar();
    Salvar(&tabelas, "tabelas-de-preco-edicao");
    tabelas.Cancelar();
    TfrmTabelaPrecoItens itens(*dados, 1, "ATACADO");
    Salvar(&itens, "tabelas-de-preco-produtos");
}

TEST_F(Galeria, JanelasDoBanco) {
    TAmbienteMigracao ambiente(dados->Conexao);
    ambiente.Livro = QByteArray("--#migracao 20991231_01_exemplo | Coluna numa tabela que nao existe\n"
                                "ALTER TABLE TABELA_QUE_NAO_EXISTE ADD X INTEGER;\n");
    Quando<TJanelaMigracao>(
        [](TJanelaMigracao* j) {
            Salvar(j, "migracao-com-erro");
            j->AlternarDetalhes();
            Salvar(j, "migracao-detalhes");
            j->btnFechar->Click();
        },
        [](TJanelaMigracao* j) { return !j->btnFechar->isHidden(); });
    EXPECT_EQ(RodarMigracaoComJanela(ambiente, nullptr), 1);

    TFormCompactar::TRotinas rotinas;
    rotinas.Diagnosticar = [this] { return DiagnosticarBanco(dados->Conexao, "CAIXA-01"); };
    rotinas.Compactar = [](const TPreVoo&, const TAndamento&, QString&, QString&) { return false; };
    TFormCompactar compactar(rotinas, {});
    compactar.Rever();
    Salvar(&compactar, "compactar");

    TfrmScript script(dados->Conexao, [] { return false; }, [] { return false; });
    script.memScript->setPlainText("update PRODUTOS set ATIVO = 'S' where ATIVO is null;");
    {
        Roteiro roteiro;   // the refusal's warning is answered by the script
        script.ExecutarSql();
    }
    Salvar(&script, "executar-script");
}

TEST_F(Galeria, PainelDosTerminais) {
    Sql("insert into SYNC_TERMINAL (COMPUTADOR, PROGRAMA, SESSAO, VERSAO, USUARIO, ULTIMO_CONTATO, LATENCIA_MS, RELOGIO_DIF_S, "
        "CERT_VENCIMENTO) values ('CAIXA-01', 'Quintavera.exe', 1, '1.0.0', 'GERENTE', cast(current_timestamp as timestamp), 9, 130, "
        "dateadd(5 day to current_date))");
    Sql("insert into SYNC_TERMINAL (COMPUTADOR, PROGRAMA, SESSAO, VERSAO, USUARIO, ULTIMO_CONTATO, RELOGIO_DIF_S, CERT_ORIGEM) values "
        "('CAIXA-02', 'Quintavera.exe', 1, '1.0.0', 'CAIXA', dateadd(-400 second to cast(current_timestamp as timestamp)), 20, 'AUSENTE')");
    Sql("insert into SYNC_PENDENCIA (CODIGO, COMPUTADOR, TIPO, REFERENCIA, DETALHE, CRIADA_EM, SITUACAO) values "
        "(1, 'CAIXA-02', 'E', 'VENDA 10', 'A venda 10 usa um produto excluido no servidor', cast(current_timestamp as timestamp), 'A')");
    Sql("insert into SYNC_PENDENCIA (CODIGO, COMPUTADOR, TIPO, REFERENCIA, DETALHE, CRIADA_EM, SITUACAO) values "
        "(2, 'CAIXA-02', 'L', 'FIADO 7', 'Cliente 7 passou do limite em R$ 35,00', cast(current_timestamp as timestamp), 'A')");
    TfrmPainelTerminais painel(dados->Conexao, {1, true, {}});
    painel.ServidorFora = [] { return QString(); };
    Salvar(&painel, "painel-terminais");
    painel.MostrarPagina(TfrmPainelTerminais::pgPendencias);
    Salvar(&painel, "painel-terminais-pendencias");
    painel.close();
}

TEST_F(Galeria, AtualizacaoENovidades) {
    TAtualizador at(Pasta());
    {
        TFormAtualizacao janela(at);
        janela.AtualizarTela();
        Salvar(&janela, "atualizacao-sem-endereco");
    }
    {
        TFormAtualizacao janela(at);
        janela.Ler = [] {
            TInstantaneoAtualizador i;
            i.VersaoLocal = TVersao::DoTexto("4.2.0.15");
            i.UrlManifesto = "https://atualiza.exemplo/versao.json";
            i.Manifesto.Lido = true;
            i.Manifesto.Versao = TVersao::DoTexto("4.3.0");
            i.Manifesto.Tamanho = 3 * 1048576 + 524288;
            i.Manifesto.Notas = "NFC-e transmitida em segundo plano\nRelatório de caixa por operador";
            i.Estado = TEstadoAtualizacao::eaBaixando;
            i.Descricao = "Baixando a versão 4.3.0... 40%";
            i.Baixados = 1468006;
            i.Total = 3670016;
            i.Percentual = 40;
            i.Ocupado = true;
            return i;
        };
        janela.AtualizarTela();
        Salvar(&janela, "atualizacao-baixando");
    }
    TfrmCorrecoes novidades({{"4.3.0", "2026-12-01", "NFC-e transmitida em segundo plano.\r\nRelatório de caixa por operador."},
                             {"4.2.9", "2026-11-10", "Correção no cadastro de produtos com grade."}},
                            nullptr);
    Salvar(&novidades, "novidades");
}

TEST_F(Galeria, TelasDoFinanceiro) {
    dados->eSupervisor = true;
    for (const char* sql : {
             "INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (301, 'BANCO DO BAIRRO', 'B')",
             "INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (302, 'COFRE', 'C')",
             "INSERT INTO PLANO (CODIGO, DESCRICAO, DC) VALUES (901, 'VENDAS DE MERCADORIA', 'C')",
             "INSERT INTO PLANO (CODIGO, DESCRICAO, DC) VALUES (902, 'ENERGIA ELETRICA', 'D')",
             "INSERT INTO FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) VALUES (901, 'DINHEIRO', 'D', 'S')",
         })
        Sql(QLatin1String(sql));
    const QDate hoje = QDate::currentDate();
    const struct {
        int dia;
        const char* doc;
        const char* historico;
        int plano, conta;
        const char* entrada;
        const char* saida;
    } linhas[] = {{1, "ABRE.12", "ABERTURA DO CAIXA", 901, 301, "200", "0"},
                  {1, "NF 3321", "VENDAS DO DIA", 901, 301, "1845.30", "0"},
                  {2, "CONTA 04", "CONTA DE LUZ", 902, 301, "0", "412.77"},
                  {2, "DEP", "DEPOSITO NO COFRE", 901, 302, "500", "0"}};
    int codigo = 9001;
    for (const auto& l : linhas)
        Sql(QStringLiteral("INSERT INTO CAIXA (CODIGO, EMPRESA, EMISSAO, DOC, HISTORICO, FKPLANO, FKCONTA, ENTRADA, SAIDA) "
                           "VALUES (%1, 1, '%2', '%3', '%4', %5, %6, %7, %8)")
                .arg(codigo++)
                .arg(QDate(hoje.year(), hoje.month(), std::min(l.dia, hoje.day())).toString(Qt::ISODate))
                .arg(QLatin1String(l.doc), QLatin1String(l.historico))
                .arg(l.plano)
                .arg(l.conta)
                .arg(QLatin1String(l.entrada), QLatin1String(l.saida)));
    {
        TfrmCaixa caixa(*dados, "MnLivroCaixa");
        caixa.resize(1280, 640);
        Salvar(&caixa, "livro-caixa");
    }
    {
        TfrmCadCaixa lancamento(*dados, 9002);
        Salvar(&lancamento, "lancamento-financeiro");
    }
    for (const bool formulario : {false, true}) {
        TfrmContas contas(*dados, "MnContas");
        contas.resize(960, 560);
        if (formulario) {
            contas.EscolherColuna(1);
            contas.edBusca->setText("BANCO");
            contas.Alterar();
        }
        Salvar(&contas, formulario ? "contas-cadastro" : "contas");
    }
    for (const bool formulario : {false, true}) {
        TfrmPlano plano(*dados, "MnPlanoContas");
        plano.resize(960, 560);
        if (formulario) plano.Novo();
        Salvar(&plano, formulario ? "plano-de-contas-cadastro" : "plano-de-contas");
    }
    for (const bool formulario : {false, true}) {
        TfrmFPG formas(*dados, "MnFormadePagamento");
        formas.resize(1100, 620);
        if (formulario) formas.Alterar();
        Salvar(&formas, formulario ? "formas-de-pagamento-cadastro" : "formas-de-pagamento");
    }
    for (const bool formulario : {false, true}) {
        TfrmMaquinaCartao maquinas(*dados, "MnMaquinaCartao");
        maquinas.resize(1100, 620);
        if (formulario) maquinas.Novo();
        Salvar(&maquinas, formulario ? "maquinas-de-cartao-cadastro" : "maquinas-de-cartao");
    }
    {
        Sql(QStringLiteral("UPDATE EMPRESA SET CHAVE_PIX = '11222333000181', CIDADE = 'BELEM' WHERE CODIGO = 1"));
        TfrmAguardarGeracaoPix pix(*dados);
        pix.rValorTotalPix = Decimal(1050, 2);
        pix.iCodVenda = QStringLiteral("123");
        pix.nVenda = QStringLiteral("PV123");
        ASSERT_TRUE(pix.GerarCodigo());
        Salvar(&pix, "pix-estatico");
    }
    {
        TPspSimulado psp;
        PspNaLoja::Configurar(*dados, psp, Pasta());
        TfrmPixDinamico pix(*dados);
        pix.rValorTotalPix = Decimal(2240, 2);
        pix.iCodVenda = 123;
        pix.iBanco = 1;
        pix.show();
        QApplication::processEvents();
        pix.edtValor->setText(QStringLiteral("10,00"));
        pix.GerarCobranca();
        Salvar(&pix, "pix-dinamico");
        pix.hide();
        RegistroPix::RegistrarPagamento(*dados, RegistroPix::RegistrarCobrancaGerada(*dados, 123, QStringLiteral("TX1"),
                                                                                      QStringLiteral("GERENCIANET/EFI"), Decimal(1000, 2)),
                                        123, QStringLiteral("E2E1"), {});
        TfrmPixConciliacao conciliacao(*dados);
        conciliacao.resize(1100, 620);
        Salvar(&conciliacao, "pix-conciliacao");
        PspNaLoja::Desfazer();
    }
    {
        TfrmVinculaPagamento vinculo(*dados);
        vinculo.lblInfo->setText(QStringLiteral("CREDITO MAQUININHA    Valor: R$ 2,00"));
        Salvar(&vinculo, "vinculacao-do-pagamento");
    }
    Sql(QStringLiteral("INSERT INTO RECIBO (CODIGO, FKEMPRESA, DATA_EMISSAO, NOMINAL, REFERENTE1, SITUACAO, VALOR) VALUES "
                       "(901, 1, '%1', 'CONDOMINIO EDIFICIO SOL', 'TAXA DE OCUPACAO DA VAGA', 'A', 1234.56)")
            .arg(QDate(hoje.year(), hoje.month(), 1).toString(Qt::ISODate)));
    {
        TfrmRecibo recibos(*dados, "MnRecibo");
        recibos.resize(1100, 560);
        recibos.MostrarImpressao();
        Salvar(&recibos, "recibos");
    }
    {
        TfrmCadRecibo recibo(*dados, 901);
        Salvar(&recibo, "recibo-cadastro");
    }
    {
        TfrmCadPessoa pessoa(*dados, 0);
        Salvar(&pessoa, "cadastro-de-pessoa");
    }
}

// The people, receivables and customer-tab screens over a small shop's data.
TEST_F(Galeria, PessoasEContasAReceber) {
    dados->eSupervisor = true;
    const QDate hoje = QDate::currentDate();
    for (const QString& sql : {
             QStringLiteral("INSERT INTO CONTAS (CODIGO, DESCRICAO, TIPO) VALUES (301, 'CAIXA GERAL', 'C')"),
             QStringLiteral("UPDATE EMPRESA SET ID_CAIXA_GERAL = 301, JUROS_DIA = 0.33, CARENCIA_JUROS = 5"),
             QStringLiteral("INSERT INTO PLANO (CODIGO, DESCRICAO, DC) VALUES (901, 'RECEBIMENTOS', 'C')"),
             QStringLiteral("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
                            "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) VALUES (1, 50, 'FÍSICA', "
                            "'529.982.247-25', '', 'MARIA DE SOUZA', 'MARIA', 'RUA DAS FLORES', '10', 'CENTRO', 1505502, "
                            "'PARAUAPEBAS', 'PA', '68515000', CURRENT_DATE, 'S', 'N', 'N', 'N', 'N', 'N', 'S')"),
             QStringLiteral("INSERT INTO CRECEBER (CODIGO, DATA, FKEMPRESA, FKCLIENTE, DOC, HISTORICO, TIPO, VALOR, DESCONTO, JUROS, "
                            "VRECEBIDO, VL_RESTANTE, SITUACAO, DTVENCIMENTO, FLAG) VALUES (9001, '%1', 1, 50, 'NF 120/1', "
                            "'VENDA A PRAZO', 'T', 150, 0, 0, 0, 150, 'A', '%2', 'S')")
                 .arg(hoje.addDays(-40).toString(Qt::ISODate), hoje.addDays(-10).toString(Qt::ISODate)),
             QStringLiteral("INSERT INTO CRECEBER (CODIGO, DATA, FKEMPRESA, FKCLIENTE, DOC, HISTORICO, TIPO, VALOR, DESCONTO, JUROS, "
                            "VRECEBIDO, VL_RESTANTE, SITUACAO, DTVENCIMENTO, FLAG) VALUES (9002, '%1', 1, 50, 'NF 120/2', "
                            "'VENDA A PRAZO', 'B', 150, 0, 0, 50, 100, 'P', '%2', 'S')")
                 .arg(hoje.addDays(-40).toString(Qt::ISODate), hoje.addDays(20).toString(Qt::ISODate)),
             QStringLiteral("INSERT INTO CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR, DATA, HISTORICO) VALUES (1, 50, 'G', 80, "
                            "CURRENT_DATE, 'CREDITO GERADO PELA DEVOLUCAO No.7')"),
             QStringLiteral("INSERT INTO PESSOA_CONTA (CODIGO, FKPESSOA, FKEMPRESA, DATA_EMISSAO, HISTORICO, ENTRADA, SAIDA) VALUES "
                            "(1, 50, 1, CURRENT_DATE, 'COMPRA NA FICHA', 0, 64.90)"),
             QStringLiteral("INSERT INTO VENDEDORES (CODIGO, NOME, EMPRESA, ATIVO, CMA, CMP) VALUES (1, 'JOANA', 1, 'S', 2, 3)"),
             QStringLiteral("INSERT INTO TRANSPORTADORA (CODIGO, EMPRESA, NOME, APELIDO, CNPJ, CIDADE, UF, ATIVO) VALUES (1, 1, "
                            "'RAPIDO NORTE LTDA', 'RAPIDO NORTE', '11.222.333/0001-81', 'BELEM', 'PA', 'S')"),
         })
        Sql(sql);
    {
        TfrmConsReceber receber(*dados, "MnContasReceber");
        receber.resize(1340, 700);
        Salvar(&receber, "contas-a-receber");
        receber.show();
        MostrarPainelNoCentro(receber.pnPedido);
        Salvar(&receber, "contas-a-receber-pedido-do-titulo");
    }
    {
        TfrmBaixaReceber baixa(*dados, 9001);
        Salvar(&baixa, "baixa-de-contas-a-receber");
    }
    {
        TLote lote;
        PrepararLote(*dados, 50, hoje, lote);
        TfrmBaixaReceberLote baixa(*dados, lote);
        Salvar(&baixa, "baixa-em-lote");
    }
    {
        TfrmCadReceber titulo(*dados, 0);
        Salvar(&titulo, "lancamento-de-contas-a-receber");
    }
    {
        TfrmPessoas pessoas(*dados, "MnPessoas");
        pessoas.resize(1280, 640);
        Salvar(&pessoas, "contatos");
    }
    {
        TfrmCreditoCliente credito(*dados, 50);
        Salvar(&credito, "creditos-de-clientes");
    }
    {
        TfrmFichaCliente ficha(*dados, "MnFichadeCliente");
        ficha.resize(1280, 640);
        Salvar(&ficha, "ficha-de-clientes");
    }
    {
        TfrmCadFichaCliente recebimento(*dados, 0, true);
        Salvar(&recebimento, "receber-ficha-de-cliente");
    }
    {
        TfrmConsCliente consulta(*dados);
        Salvar(&consulta, "consulta-de-clientes");
    }
    {
        TfrmCadPessoaRapido rapido(*dados, 0, QStringLiteral("94991234567"));
        Salvar(&rapido, "cadastro-rapido-de-cliente");
    }
    {
        TfrmVendedor vendedores(*dados, "MnVendedores");
        vendedores.resize(960, 560);
        Salvar(&vendedores, "vendedores");
    }
    {
        TfrmTransportadora transportadoras(*dados, "MnMotorista");
        transportadoras.resize(1200, 600);
        Salvar(&transportadoras, "transportadoras");
        TfrmCadTransp cadastro(*dados, 1);
        Salvar(&cadastro, "cadastro-de-transportadora");
    }
    {
        TfrmCapturaFoto camera;
        Salvar(&camera, "foto-pela-camera");
    }
}

TEST_F(Galeria, CentralDeConfiguracoes) {
    Sql("insert into VENDAS_TERMINAIS (NOME, TIPOFECHAMENTO, VELOCIDADE, EMPRESA) values ('CAIXA-01', '1', 9600, 1)");
    RegistrarPaginasDaCentral(RegistroCentral());
    TfrmCentralConfig central(*dados, {});
    central.show();
    QApplication::processEvents();
    const QStringList nomes = {"documentos-fiscais", "tributacao", "vendas", "financeiro", "estoque", "este-computador",
                               "sistema"};
    for (int i = 0; i < central.Assuntos()->Itens().size(); ++i) {
        central.Assuntos()->SetIndice(i);
        TPaginaCentral* pagina = central.Pagina(i);
        ASSERT_NE(pagina, nullptr);
        for (int a = 0; a < pagina->Abas()->Itens().size(); ++a) {
            pagina->Abas()->SetIndice(a);
            QApplication::processEvents();
            Salvar(&central, QStringLiteral("central-%1-%2").arg(i).arg(nomes[i]) + (a ? QStringLiteral("-aba%1").arg(a) : QString()));
        }
    }
    central.Busca()->setText("balança");
    QApplication::processEvents();
    Salvar(&central, "central-busca");

    TFormSimuladorEtiqueta etiqueta;
    etiqueta.edtCodigo->setText("2001100664593");
    etiqueta.edtValor->setText("664,59");
    etiqueta.edtPeso->setText("66,459");
    etiqueta.Identificar();
    Salvar(&etiqueta, "identificador-etiqueta");

    TfrmConfigPixPSP pix(*dados, 0);
    Salvar(&pix, "credenciais-pix");

    TfrmBackup backup(*dados);
    Salvar(&backup, "backup");

    TfrmConsEmpresa empresas(*dados, "MnEmpresa");
    Salvar(&empresas, "empresas");
    TfrmEmpresa empresa(*dados, 1);
    Salvar(&empresa, "empresa");
}

TEST_F(Galeria, AjusteDeEstoqueESeries) {
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, QTD_FISCAL, SERIAL) "
        "values (1, 1, 'CELULAR 128 GB PRETO', 1, '2020-01-01', 12, 12, 'S')");
    TEntradaAjuste e{0, 1, QStringLiteral("Contagem / inventário"), {}, *Decimal::Ler("10"), true};
    DefinirApresentadorDialogo([](const TPedidoDialogo& p) { return TRespostaDialogo{int(p.botoes.indexOf("Sim")), {}}; });
    bool gravou = false;
    const TRecusaAjuste r = TAjusteEstoque(*dados, TEixoAjuste::Real).Gravar(e, &gravou);
    EXPECT_TRUE(gravou) << r.Mensagem.toStdString();
    TSerieProduto::CadastrarSerie(*dados, 1, "SN-0001", 0);
    DefinirApresentadorDialogo({});
    {
        TfrmAcerta lista(*dados, TEixoAjuste::Real, "MnAcerta");
        Salvar(&lista, "ajuste-estoque-lista");
        lista.Novo();
        lista.edProduto->setText("1");
        lista.EscolherProduto();
        Salvar(&lista, "ajuste-estoque-lancamento");
    }
    {
        TfrmSeriesProduto series(*dados, 1, 0, 0);
        Salvar(&series, "series-do-produto");
    }
}

TEST_F(Galeria, FerramentasDeEstoqueEPrecos) {
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_CUSTO, PR_VENDA, ATIVO, ESTOQUE_AVARIADO, "
        "FABRICADO, COMPOSICAO) values (1, 1, 'CAMISA POLO AZUL', 1, '2020-01-01', -2, 20, 59.90, 'S', 3, 'S', 'S')");
    {
        TFrmMovManual m(*dados, 1);
        m.AplicarOperacao(0, true);
        m.Edit1->setText("5");
        m.Edit4->setText("21,50");
        Salvar(&m, "movimentacao-de-mercadorias");
    }
    {
        TfrmAcertaSaldo s(*dados, TEixoSaldo::Real);
        Salvar(&s, "reconstruir-saldo");
        TfrmZeraNegativo z(*dados);
        Salvar(&z, "zerar-negativos");
        TfrmEstoqueAvariado a(*dados);
        Salvar(&a, "estoque-avariado");
        TFrmAcertaGrupo g(*dados);
        g.Pesquisar();
        Salvar(&g, "ajuste-por-grupo");
    }
    {
        TfrmFabricar f(*dados, "MnFabricarProduto");
        Salvar(&f, "fabricar-produto");
        TFrmAjustaPreco p(*dados, "MnAjustaPreco");
        Salvar(&p, "ajuste-de-precos");
        TFrmInventario i(*dados);
        Salvar(&i, "inventario");
        Tfrmgradeauto g(*dados, 1);
        Salvar(&g, "grade-automatica");
    }
    {
        TFrmPromocoes p(*dados);
        p.resize(1200, 640);
        Salvar(&p, "promocoes-lista");
        p.Novo();
        p.Pesquisar();
        Salvar(&p, "promocoes-editor");
    }
    {
        TfrmRelDevolucao d(*dados);
        Salvar(&d, "relatorios-de-devolucao");
        TfrmRelValidade v(*dados);
        Salvar(&v, "relatorios-de-lote");
        TfrmRelProdutosVendidos n(*dados);
        Salvar(&n, "relatorio-produtos-vendidos");
    }
}

TEST_F(Galeria, TabelasFiscais) {
    InsereTela(dados->Conexao, ItensPorNivel(ArvoreMenuPrincipal()));
    AjustaPermissoes(*dados);
    Sql("UPDATE EMPRESA SET UF = 'PA' WHERE CODIGO = 1");
    Sql("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO) VALUES ('22021000', '0', '0', 'Aguas minerais')");
    Sql("UPDATE OR INSERT INTO CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO, MOV_ES) VALUES (5102, 'VENDA DE MERCADORIA', 'S', "
        "'I', 'S', 'S') MATCHING (CODIGO)");
    TfrmCFOP cfop(*dados, "MnCFOP");
    Salvar(&cfop, "cfop");
    cfop.Novo();
    Salvar(&cfop, "cfop-edicao");
    TfrmIBPT ibpt(*dados);
    Salvar(&ibpt, "ibpt");
    TfrmBuscaTribNCM regras(*dados);
    Salvar(&regras, "tributacao-por-ncm");
    TfrmCadTribNcm editor(*dados);
    Salvar(&editor, "regra-de-tributacao-por-ncm");
    TfrmConsultaFiscal consulta(*dados, TConsultaFiscal::Estado);
    Salvar(&consulta, "consulta-de-estado");
    TFrmRepasseNCM repasse(*dados);
    Salvar(&repasse, "repasse-de-ncm");
    Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'BEBIDAS', 'S') MATCHING (EMPRESA, CODIGO)");
    Sql("INSERT INTO PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, ATIVO, QTD_ATUAL, NCM, CFOP, CCLASSTRIB) VALUES "
        "(1, 1, 'AGUA MINERAL SEM GAS 500ML', 1, '2020-01-01', 'S', 48, '22021000', '5102', '000001')");
    repasse.Pesquisar();
    repasse.Marcar(0);
    repasse.grade->setCurrentIndex(repasse.Modelo()->index(0, 1));
    repasse.paginas->setCurrentIndex(3);
    Salvar(&repasse, "repasse-de-ncm-ibs-cbs");
    Tfrmibs classificacao(*dados);
    Salvar(&classificacao, "classificacao-tributaria");
}

TEST_F(Galeria, EtiquetasEmbalagemEBalanca) {
    PastaDoPrograma::Definir(Pasta());
    Sql("INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'MERCEARIA', 'S')");
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, CODBARRA, PR_VENDA, REFERENCIA, "
        "PREFIXO_BALANCA, PRODUTO_PESADO) VALUES (1, 1, 'ARROZ AGULHINHA TIPO 1 5KG', 1, 'UN', '2020-01-01', '7891000100103', "
        "22.90, 'ARZ5', NULL, 'N')");
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, CODBARRA, PR_VENDA, PREFIXO_BALANCA, "
        "PRODUTO_PESADO) VALUES (2, 1, 'PICANHA BOVINA', 1, 'KG', '2020-01-01', '', 69.90, '2000020', 'S')");
    Sql("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, FK_EMPRESA, EAN_TRIBUTAVEL, ATIVO, PRECO, "
        "UNI_MEDIDA) VALUES (1, 'FD', '17891000100100', 1, 6, 1, 'S', 'S', 129.90, '6X5KG')");
    Sql("INSERT INTO EMBALAGEM (CODIGO, EMBALAGEM, AUXILIAR, FK_CODPRO, QUANTIDADE, FK_EMPRESA, EAN_TRIBUTAVEL, ATIVO, PRECO) "
        "VALUES (2, 'CX', '4812093377', 1, 12, 1, 'N', 'N', 0)");
    TLinhaEtiqueta l;
    l.Codigo = 1;
    l.CodBarra = "7891000100103";
    l.Descricao = "ARROZ AGULHINHA TIPO 1 5KG";
    l.PrVenda = *Decimal::Ler("22.90");
    l.Unidade = "UN";
    for (int i = 0; i < 3; ++i) FilaDeEtiquetas().Adicionar(l);
    {
        TfrmEtiquetasFast fast(*dados);
        Salvar(&fast, "etiquetas-modelos");
    }
    for (int i = 0; i < 3; ++i) FilaDeEtiquetas().Adicionar(l);
    {
        TfrmEtiquetasForts forts(*dados);
        Salvar(&forts, "etiquetas-padrao");
    }
    {
        TfrmEmbalagem embalagem(*dados, 1, 1);
        Salvar(&embalagem, "embalagens");
        TfrmLayoutsEtiqueta layouts(*DadosDaEtiquetaEmbalagem(*dados, 1));
        Salvar(&layouts, "embalagem-layouts");
    }
    {
        TfrmBalanca balanca(*dados);
        Salvar(&balanca, "balanca");
    }
}

TEST_F(Galeria, PainelNFCe) {
    dados->eSupervisor = true;
    Sql("INSERT INTO VENDAS_TERMINAIS (NOME, SERIE) VALUES ('CAIXA-01', '1')");
    const QDate hoje = QDate::currentDate();
    for (int n = 1; n <= 6; ++n)
        Sql(QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TOTAL, DATA_EMISSAO, CHAVE, "
                           "PROTOCOLO, FK_VENDA) VALUES (%1, %1, '1', '65', 1, '%2', %3, '%4', '3526031122233300018165001000000%5"
                           "1000000%5', '135260000000%5', %1)")
                .arg(n)
                .arg(QLatin1String(n <= 3 ? "T" : n == 4 ? "O" : n == 5 ? "R" : "C"))
                .arg(12.5 * n)
                .arg(hoje.toString(Qt::ISODate))
                .arg(n, 3, 10, QLatin1Char('0')));
    TfrmNFCe painel(*dados, "MnNFCe");
    painel.resize(1340, 700);
    Salvar(&painel, "nfce-painel");
    QTest::mouseClick(painel.cartao[4], Qt::LeftButton);
    QTest::keyClick(&painel, Qt::Key_F3);
    Salvar(&painel, "nfce-inutilizar");
    QTest::keyClick(&painel, Qt::Key_Escape);
    TfrmImportaXML lote(*dados);
    Salvar(&lote, "lote-xml-nfce");
}
