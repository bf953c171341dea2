// Renders the kit offscreen to PNG files under build/artefatos/galeria/ so a
// reviewer can look at it.
#include "ui/kit/AbasFechaveis.h"
#include "ui/kit/Dica.h"
#include "ui/kit/Espera.h"
#include "ui/kit/FormDialogo.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Veu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QString PastaDaGaleria() {
    const QString p = QStringLiteral(ARERAV_BIN_DIR "/../artefatos/galeria/");
    QDir().mkpath(p);
    return QDir::cleanPath(p) + '/';
}

void Salvar(QWidget* w, const QString& nome) {
    w->show();
    QApplication::processEvents();
    const QPixmap px = w->grab();
    ASSERT_FALSE(px.isNull());
    EXPECT_TRUE(px.save(PastaDaGaleria() + nome)) << nome.toStdString();
}

QLabel* Legenda(QWidget* pai, const QString& t, int x, int y, int w = 120) {
    auto* l = new QLabel(t, pai);
    l->setFont(FonteDoTexto(11));
    l->setGeometry(x, y, w, 20);
    return l;
}

const char* NomesDosEstilos[] = {"Secundario", "Primario", "Perigo", "Sucesso", "Aviso", "Info",
                                 "Neutro", "Amarelo", "Ciano", "Roxo", "Teal", "Laranja"};
const char* NomesDosTons[] = {"Cheio", "Contorno", "Suave", "Claro"};
}

TEST(Galeria, BotoesDeCadaEstiloETom) {
    TPainelBS tela;
    tela.SetCorFundo(Neutro::Rodape);
    tela.resize(110 + 6 * 130, 40 + 12 * 50 + 120);
    for (int t = 0; t < 4; ++t) Legenda(&tela, NomesDosTons[t], 110 + t * 130 + 8, 10);
    Legenda(&tela, "Desabilitado", 110 + 4 * 130 + 8, 10);
    Legenda(&tela, "Foco (traço)", 110 + 5 * 130 + 8, 10);
    for (int e = 0; e < 12; ++e) {
        const int y = 36 + e * 50;
        Legenda(&tela, NomesDosEstilos[e], 8, y + 13, 100);
        for (int c = 0; c < 6; ++c) {
            auto* b = new TBotaoBS(&tela);
            b->SetCaption(NomesDosEstilos[e]);
            b->SetEstilo(TEstiloBotao(e));
            b->SetTom(c < 4 ? TTomBotao(c) : tmCheio);
            b->setGeometry(110 + c * 130, y, 126, 46);
            if (c == 4) b->setEnabled(false);
            if (c == 5) {
                b->SetFocoTraco(true);
                b->setFocus();
            }
        }
    }
    // A joined block, an icon button and a vertical button.
    const int y = 36 + 12 * 50 + 10;
    const TLugarNoBloco lugares[] = {lbPrimeiro, lbMeio, lbUltimo};
    const char* nomes[] = {"F2 · Gravar", "Editar", "Excluir"};
    int x = 110;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TBotaoBS(&tela);
        b->SetCaption(QString::fromUtf8(nomes[i]));
        b->SetPadraoDaAcao(true);
        b->SetLugar(lugares[i]);
        b->setGeometry(x, y, 110, 46);
        x += 110;
    }
    auto* icone = new TBotaoIcone(&tela);
    icone->move(x + 20, y + 8);
    auto* vertical = new TBotaoBS(&tela);
    vertical->SetCaption("Vertical");
    vertical->SetEstilo(ebRoxo);
    vertical->SetVertical(true);
    vertical->setGeometry(x + 70, y - 10, 46, 110);
    auto* cor = new TBotaoBS(&tela);
    cor->SetCaption("Cor: navy");
    cor->SetCor(cbNavy);
    cor->setGeometry(x + 130, y, 126, 46);
    Salvar(&tela, "botoes.png");
}

TEST(Galeria, CoresDistintasNaBarra) {
    TPainelBS barra;
    barra.SetCorFundo(Neutro::Rodape);
    barra.SetLinhaTopo(true);
    barra.resize(900, 64);
    for (const char* l : {"Gravar", "Salvar", "Confirmar", "Novo", "Incluir", "Excluir"})
        CriarBotao(&barra, QString::fromUtf8(l), "", nullptr, tmCheio, ebNeutro);
    Salvar(&barra, "cores-distintas.png");
}

TEST(Galeria, PaineisCabecalhoEFaixa) {
    TPainelBS pagina;
    pagina.SetCorFundo(Neutro::Pagina);
    pagina.resize(800, 420);
    CriarCabecalho(&pagina, "Produtos", "Cadastro de produtos, grades, lotes e preços. Um subtítulo longo quebra em "
                                        "linhas e o cabeçalho cresce para caber.");
    auto* faixa = new TFaixaTituloBS(&pagina);
    faixa->SetTitulo("Faixa de título");
    faixa->SetSubtitulo("Subtítulo branco sobre o azul da faixa");
    for (int i = 0; i < 3; ++i) {
        auto* cartao = new TPainelBS(&pagina);
        cartao->SetCartao(true);
        cartao->setGeometry(20 + i * 260, 180, 240, 120);
        auto* t = new QLabel(QStringLiteral("Cartão %1").arg(i + 1), cartao);
        t->setFont(FonteDoTexto(14, true));
        t->move(16, 14);
    }
    auto* linhas = new TPainelBS(&pagina);
    linhas->SetLinhaTopo(true);
    linhas->SetLinhaBase(true);
    linhas->setGeometry(20, 320, 760, 70);
    Salvar(&pagina, "paineis.png");
}

TEST(Galeria, RodapeLargoEEstreitoComMais) {
    for (int largura : {980, 560}) {
        QWidget form;
        form.resize(largura, 120);
        form.setAutoFillBackground(true);
        form.setPalette(QPalette(QCor(clBranco)));
        auto* rodape = new TRodapeBS(&form);
        auto botao = [&](const char* l, int g, TFuncaoBotao f) {
            auto* b = new TBotaoBS(rodape);
            b->SetCaption(QString::fromUtf8(l));
            b->SetGrupo(g);
            b->SetFuncao(f);
            b->SetFocoTraco(true);
            b->SetLarguraAutomatica(true);
            b->SetPadraoDaAcao(true);
            return b;
        };
        botao("F2 · Gravar", 1, fnGravar);
        botao("F3 · Editar", 1, fnEditar);
        botao("F4 · Imprimir", 2, fnImprimir);
        botao("F6 · Transmitir", 3, fnProcessar);
        botao("F8 · Excluir", 4, fnExcluir);
        botao("ESC · Fechar", 0, fnSair);
        form.show();
        rodape->Arrumar();
        QApplication::processEvents();
        if (largura < 700) {
            ASSERT_NE(rodape->BotaoMais(), nullptr);
            EXPECT_TRUE(rodape->BotaoMais()->isVisible());
        }
        Salvar(&form, QStringLiteral("rodape-%1.png").arg(largura));
    }
}

namespace {
void SalvarDialogo(TPedidoDialogo p, const QString& nome, const std::function<void(TFormDialogo&)>& antes = {}) {
    TFormDialogo d(p);
    d.show();
    QApplication::processEvents();
    if (antes) antes(d);
    QApplication::processEvents();
    Salvar(&d, nome);
}

TPedidoDialogo Pedido(TTipoDialogo tipo, const QString& titulo, const QString& msg, QStringList botoes, int padrao = 0) {
    TPedidoDialogo p;
    p.tipo = tipo;
    p.titulo = titulo;
    p.mensagem = msg;
    p.botoes = botoes;
    p.padrao = padrao;
    return p;
}
}

TEST(Galeria, DialogosDeCadaTipo) {
    SalvarDialogo(Pedido(TTipoDialogo::tdInfo, "Atualização", "Há uma versão nova do sistema. Ela será instalada ao "
                                                              "fechar o programa.", {"Entendi"}),
                  "dialogo-info.png");
    TPedidoDialogo aviso = Pedido(TTipoDialogo::tdAviso, "Estoque", "O produto não tem saldo suficiente.", {"Entendi"});
    aviso.nota = "O saldo considera as reservas de pedidos em aberto.";
    SalvarDialogo(aviso, "dialogo-aviso.png");
    TPedidoDialogo pergunta =
        Pedido(TTipoDialogo::tdPergunta, "Excluir", "Excluir o cliente Maria da Silva?", {"Não", "Sim"}, 1);
    pergunta.perigo = true;
    SalvarDialogo(pergunta, "dialogo-pergunta-perigo.png");
    TPedidoDialogo erro = Pedido(TTipoDialogo::tdErro, "Falha", "Não foi possível conectar na base de dados!", {"Fechar"});
    for (int i = 0; i < 12; ++i) erro.detalhes << QStringLiteral("linha %1 do diagnóstico: servidor 192.168.0.%1:3050").arg(i);
    SalvarDialogo(erro, "dialogo-erro-detalhes.png");
    TPedidoDialogo sucesso = Pedido(TTipoDialogo::tdSucesso, "NFC-e", "Nota autorizada.", {"Entendi"});
    sucesso.detalhes = {"Chave 3524 0112 3456 7800 0190 6500 1000 0000 0110 0000 0017"};
    SalvarDialogo(sucesso, "dialogo-sucesso.png");
    SalvarDialogo(Pedido(TTipoDialogo::tdPergunta, "Imprimir", "Como imprimir o pedido?",
                         {"Cancelar", "A4", "Bobina", "PDF"}, 2),
                  "dialogo-escolher.png");
    SalvarDialogo(Pedido(TTipoDialogo::tdAviso, "Mensagem longa",
                         QStringList(40, "Uma linha de uma mensagem comprida demais para a janela.").join('\n'),
                         {"Entendi"}),
                  "dialogo-mensagem-longa.png");

    TPedidoDialogo valor = Pedido(TTipoDialogo::tdPergunta, "Quantidade", "", {"Esc · Cancelar", "Enter · Aplicar"}, 1);
    valor.forma = TPedidoDialogo::Forma::Valor;
    valor.linhaGuia = "Coca-Cola 2 L";
    valor.pergunta = "Quantas unidades?";
    valor.unidade = "un";
    SalvarDialogo(valor, "dialogo-valor.png", [](TFormDialogo& d) { QTest::keyClicks(d.Campo(), "1,5"); });
    SalvarDialogo(valor, "dialogo-valor-invalido.png", [](TFormDialogo& d) {
        QTest::keyClicks(d.Campo(), "abc");
        QTest::keyClick(d.Campo(), Qt::Key_Return);
    });

    TPedidoDialogo texto = Pedido(TTipoDialogo::tdPergunta, "CEP", "", {"Esc · Cancelar", "Enter · Buscar"}, 1);
    texto.forma = TPedidoDialogo::Forma::Texto;
    texto.pergunta = "Digite o CEP do cliente";
    texto.textoInicial = "0131";
    texto.soDigitos = true;
    texto.tamanhoMaximo = 8;
    texto.validar = [](const QString& t, TEstadoCampo& e) {
        e.Libera = t.size() == 8;
        e.Nivel = e.Libera ? TTipoDialogo::tdSucesso : TTipoDialogo::tdAviso;
        e.Texto = e.Libera ? "CEP completo." : QStringLiteral("Faltam %1 dígitos.").arg(8 - t.size());
    };
    SalvarDialogo(texto, "dialogo-texto-validador.png");
}

TEST(Galeria, VeuEsperaAbasEDica) {
    QWidget form;
    form.resize(700, 420);
    form.setAutoFillBackground(true);
    form.setPalette(QPalette(QCor(Neutro::Pagina)));
    CriarCabecalho(&form, "Vendas", "Lista de vendas do dia");
    auto* abas = new TTabCloseButton(&form);
    abas->setGeometry(0, 70, 700, 200);
    auto* inicio = new QWidget;
    inicio->setProperty("Tag", TagAbaFixa);
    abas->addTab(inicio, "Início");
    abas->addTab(new QWidget, "Produtos");
    abas->addTab(new QWidget, "Contas a receber   ");
    abas->addTab(new QWidget, "Nota fiscal eletrônica de entrada");
    abas->setCurrentIndex(1);
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    Salvar(&form, "abas.png");

    TVeu* veu = EscurecerForm(&form, QRect(form.mapToGlobal(QPoint(20, 300)), QSize(200, 80)));
    ASSERT_NE(veu, nullptr);
    Salvar(&form, "veu-com-recorte.png");
    ClarearFundo(veu);

    TfrmStatus status;
    status.ShowStatus("Importando notas fiscais...", 10, false);
    status.UpdateProgress(5);
    Salvar(&status, "espera-status.png");
    status.CloseStatus();

    MostrarAguarde("Carregando", "Lendo o cadastro de produtos");
    Salvar(AguardeAtual(), "espera-aguarde.png");
    FecharAguarde();

    QImage img(320, 120, QImage::Format_ARGB32_Premultiplied);
    img.fill(QCor(Neutro::Pagina));
    QPainter p(&img);
    const QSize s = TDicaBS::Medir("Excluir o registro selecionado");
    TDicaBS::Pintar(p, QRect(QPoint(20, 20), s), "Excluir o registro selecionado");
    p.end();
    EXPECT_TRUE(img.save(PastaDaGaleria() + "dica.png"));
}

// ---- Fields, menus, tabs, options, grid and bars -----------------------
#include "platform/base/Decimal.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/FormColunas.h"
#include "ui/grid/GridColunas.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Campos.h"
#include "ui/kit/MenuBS.h"
#include "ui/kit/Opcoes.h"
#include "ui/shell/BarraMenu.h"
#include "ui/shell/BarraStatus.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

TEST(Galeria, CamposListaEData) {
    TPainelBS tela;
    tela.SetCorFundo(clBranco);
    tela.resize(760, 200);
    Legenda(&tela, "TCaixaCampo", 12, 8);
    auto edit = new QLineEdit(&tela);
    edit->setFont(FonteDoTexto(13));
    edit->setText("Coca-Cola 2 L");
    edit->setGeometry(16, 36, 200, 26);
    EnvolverEmCaixa(edit);
    auto desligado = new QLineEdit(&tela);
    desligado->setFont(FonteDoTexto(13));
    desligado->setText("Desabilitado");
    desligado->setGeometry(16, 106, 200, 26);
    EnvolverEmCaixa(desligado)->setEnabled(false);
    Legenda(&tela, "TCampoLista", 250, 8);
    auto lista = new TCampoLista(&tela);
    lista->move(246, 28);
    lista->SetItens({"Produção", "São Paulo", "Santos"});
    auto escolhida = new TCampoLista(&tela);
    escolhida->move(246, 98);
    escolhida->SetItens({"Produção", "São Paulo", "Santos"});
    escolhida->SetItemIndex(1);
    Legenda(&tela, "TCampoData", 510, 8);
    auto data = new TCampoData(&tela);
    data->move(506, 28);
    data->SetData(QDate(2025, 1, 31));
    auto vazia = new TCampoData(&tela);
    vazia->move(506, 98);
    Salvar(&tela, "campos.png");

    lista->Abrir();
    ASSERT_TRUE(lista->Aberto());
    QTest::keyClicks(lista->Lista(), "sa");
    Salvar(lista->Popup(), "campo-lista-aberta.png");
    lista->Fechar();
    data->Abrir();
    ASSERT_TRUE(data->Aberto());
    Salvar(data->Popup(), "calendario.png");
    data->Fechar();
}

TEST(Galeria, MenuAbasPilhaEOpcoes) {
    TMenuBS menu;
    menu.Adicionar("Imprimir", nullptr, true, QString(QChar(0xE749)));
    menu.Adicionar("Enviar por WhatsApp", nullptr);
    menu.Separar();
    menu.Adicionar("Excluir (sem permissão)", nullptr, false);
    menu.AbrirEm(100, 100);
    ASSERT_TRUE(menu.Aberto());
    menu.Miolo()->SetRealce(1);
    Salvar(menu.Janela(), "menu.png");
    menu.Fechar();

    TPainelBS tela;
    tela.SetCorFundo(Neutro::Pagina);
    tela.resize(720, 5 * 56 + 20);
    const char* estilos[] = {"eaSublinha", "eaPilula", "eaPilulaSuave", "eaCartao", "eaSegmento"};
    for (int e = 0; e < 5; ++e) {
        Legenda(&tela, estilos[e], 8, 16 + e * 56 + 10, 110);
        auto abas = new TAbasBS(&tela);
        abas->setGeometry(120, 10 + e * 56, 580, 40);
        abas->SetItens({"Geral", "Fiscal", "Estoque", "Preços"});
        abas->SetEstilo(TEstiloAbas(e));
        abas->SetIndice(1);
    }
    Salvar(&tela, "abas-estilos.png");

    TPainelBS pagina;
    pagina.SetCorFundo(Neutro::Pagina);
    pagina.resize(820, 360);
    auto pilha = new TPilhaBS(&pagina);
    pilha->move(16, 16);
    pilha->SetCabecalho("Configurações");
    pilha->SetItens({{"Empresa", "Dados da loja", cbPrimary, ""}, {"Vendas", "", cbSuccess, "12"},
                     {"Fiscal", "", cbDanger, "3"}, {"Estoque", "", cbTeal, ""}});
    pilha->SetIndice(1);
    auto grupo = new TGrupoOpcoesBS(&pagina);
    grupo->SetDicasEmBalao(false);
    grupo->setGeometry(230, 16, 570, 100);
    auto o1 = new TOpcaoBS(grupo);
    o1->SetTitulo("Imprimir ao gravar");
    o1->SetDica("Manda o pedido para a impressora padrão assim que for gravado.");
    (new QCheckBox(o1))->setChecked(true);
    auto o2 = new TOpcaoBS(grupo);
    o2->SetTitulo("Pedir vendedor");
    o2->SetSelo("novo");
    new QCheckBox(o2);
    auto o3 = new TOpcaoBS(grupo);
    o3->SetTitulo("Série da NFC-e");
    o3->SetOcupa(2);
    o3->SetDestacada(true);
    auto serie = new TCampoLista(o3);
    serie->SetItens({"1", "2", "900"});
    serie->SetItemIndex(0);
    o3->SetLarguraCampo(200);
    pagina.show();
    QApplication::processEvents();
    QApplication::processEvents();
    Salvar(&pagina, "pilha-opcoes.png");
}

TEST(Galeria, GradeComDinheiroTitulosEVazio) {
    QWidget form;
    form.resize(760, 520);
    TModeloConsulta modelo;
    std::vector<QVariantList> linhas;
    for (int i = 0; i < 8; ++i)
        linhas.push_back({i + 1, QStringLiteral("Produto %1").arg(i + 1), i % 3 ? QStringLiteral("S") : QStringLiteral("N"),
                          QVariant::fromValue(Decimal(i * 1234 - (i == 5 ? 20000 : 0), 2)),
                          QVariant::fromValue(Decimal(i == 2 ? 0 : 1800 + i, 2)), QVariant::fromValue(Decimal(i * 10, 2)),
                          QDate(2025, 1, 1 + i)});
    modelo.Definir({"CODIGO", "DESCRICAO", "ATIVO", "VALOR", "PREDIBS", "PREDCBS", "EMISSAO"}, {}, std::move(linhas));
    auto g = new TGradeBS(&form);
    g->setGeometry(10, 10, 740, 290);
    g->setModel(&modelo);
    g->Coluna(0)->SetTitulo("Código");
    g->Coluna(1)->SetTitulo("Descrição");
    g->Coluna(2)->SetTitulo("Ativo");
    g->Coluna(2)->Checkbox = true;
    g->Coluna(3)->SetTitulo("Valor");
    g->Coluna(4)->SetTitulo("Alíquota|PREDIBS");
    g->Coluna(5)->SetTitulo("Alíquota|PREDCBS");
    g->Coluna(6)->SetTitulo("Emissão");
    g->AlinharTitulosNumericos();
    for (int c : {0, 2, 4, 5}) g->Coluna(c)->SetLargura(76);
    g->setCurrentIndex(modelo.index(3, 1));
    auto vazia = new TGradeBS(&form);
    vazia->setGeometry(10, 310, 740, 200);
    TModeloConsulta nada;
    nada.Definir({"CODIGO", "NOME", "VALOR"}, {}, {});
    vazia->setModel(&nada);
    form.show();
    QApplication::processEvents();
    AjustarColunasElasticas(g, "DESCRICAO=2;EMISSAO=1");
    QApplication::processEvents();
    Salvar(&form, "grade.png");

    TFormColunas escolha(g, "GALERIA", "CODIGO");
    Salvar(&escolha, "escolha-de-colunas.png");
}

TEST(Galeria, BarrasDeMenuEStatus) {
    QWidget form;
    form.resize(900, 360);
    form.setAutoFillBackground(true);
    form.setPalette(QPalette(QCor(Neutro::Pagina)));
    QMenu cadastros("&Cadastros"), pessoas("Pessoas"), vendas("&Vendas"), fiscal("Fiscal");
    cadastros.addAction("Produtos");
    cadastros.addMenu(&pessoas);
    pessoas.addAction("Clientes");
    pessoas.addAction("Fornecedores");
    cadastros.addSeparator();
    auto marcado = cadastros.addAction("Mostrar inativos");
    marcado->setCheckable(true);
    marcado->setChecked(true);
    cadastros.addAction("Sem permissão")->setEnabled(false);
    vendas.addAction("PDV");
    fiscal.addAction("NF-e");
    QAction sair("Sair");
    auto barra = new TBarraMenu(&form);
    barra->setGeometry(0, 0, 900, 30);
    barra->Montar({cadastros.menuAction(), vendas.menuAction(), fiscal.menuAction(), &sair});
    auto status = new TBarraStatus(&form);
    status->setGeometry(0, 334, 900, 26);
    status->Adicionar("empresa", "Empresa", lsEsquerda, 1, "Empresa");
    status->Definir("empresa", "Mercado Bom Preço Ltda");
    status->Destacar("empresa");
    status->Adicionar("usuario", "Usuário", lsEsquerda, 2, "Usuário");
    status->Definir("usuario", "maria");
    status->Adicionar("servidor", "Servidor", lsDireita, 3);
    status->Definir("servidor", "192.168.0.10:3050");
    status->DefinirPonto("servidor", 0x198754);
    status->Adicionar("versao", "Versão", lsDireita, 5);
    status->Definir("versao", "v2026.12.1");
    status->DefinirGlifo("versao", "i", clBranco);
    form.show();
    QApplication::processEvents();
    barra->AbrirEntrada(0);
    TMenuSuspenso* raiz = barra->Raiz();
    ASSERT_NE(raiz, nullptr);
    raiz->AbrirLateral(1);
    Salvar(&form, "barras.png");
    Salvar(raiz, "menu-suspenso.png");
    ASSERT_NE(raiz->Filho(), nullptr);
    Salvar(raiz->Filho(), "menu-suspenso-lateral.png");
    barra->FecharTudo();
    status->resize(380, 26);
    QApplication::processEvents();
    Salvar(status, "status-estreita.png");
}
