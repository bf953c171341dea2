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
