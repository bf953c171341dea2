#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "support/Banco.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FonteDados.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QVariant Dec(int64_t m, int e) { return QVariant::fromValue(Decimal(m, e)); }

// The darkest grey level in an image: where text was drawn on white.
int MaisEscuro(const QImage& img) {
    int minimo = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) minimo = std::min(minimo, qGray(img.pixel(x, y)));
    return minimo;
}

QImage Celula(const std::function<void(QPainter&, const QRect&)>& desenhar) {
    QImage img(160, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(FonteDoTexto(13));
    desenhar(p, img.rect());
    return img;
}
}

TEST(PinturaGrade, TextoDeDinheiroENumeros) {
    struct Caso { QVariant valor; const char* campo; const char* formato; const char* texto; };
    const Caso casos[] = {
        {Dec(0, 2), "valor", "", "R$ 0,00"},
        {Dec(123456789, 2), "TOTAL", "", "R$ 1.234.567,89"},
        {Dec(-5, 1), "SALDO", "", "-R$ 0,50"},
        {Dec(-12345, 2), "SALDO", ",0.00", "-R$ 123,45"},   // with a display format
        {Dec(150, 2), "PRECO", "R$ ,0.00", "R$ 1,50"},        // already carries R$: unchanged
        {QVariant(), "VALOR", "", ""},
        {QVariant(2.5), "JUROS", "", "R$ 2,50"},
    };
    for (const Caso& c : casos) {
        const TTipoCampo t = TipoDoValor(c.valor.isNull() ? Dec(0, 2) : c.valor);
        ASSERT_TRUE(EhCampoMonetario(QString::fromLatin1(c.campo), t)) << c.campo;
        EXPECT_EQ(TextoMonetario(c.valor, t, QString::fromLatin1(c.formato)), QString::fromUtf8(c.texto)) << c.campo;
    }
    EXPECT_FALSE(EhCampoMonetario("TOTAL", TTipoCampo::Inteiro));   // an integer TOTAL is no money
    EXPECT_FALSE(EhCampoMonetario("QUANTIDADE", TTipoCampo::Decimal));
    EXPECT_EQ(TextoDeExibicao(Dec(0, 2), TTipoCampo::Decimal), "0,00");
    EXPECT_EQ(TextoDeExibicao(Dec(-1234567, 3), TTipoCampo::Decimal, ",0.00"), "-1.234,57");
    EXPECT_EQ(TextoDeExibicao(QDate(2025, 1, 31), TTipoCampo::Data), "31/01/2025");
}

TEST(PinturaGrade, ZeroEmDinheiroSaiCinza) {
    // List mode: "R$ 0,00" in the empty tone; a non-zero value in the text colour.
    const QImage zero = Celula([](QPainter& p, const QRect& r) {
        DesenharCelulaFormatada(p, r, Dec(0, 2), "valor", Qt::AlignRight, {}, Neutro::TextoEscuro);
    });
    EXPECT_NEAR(MaisEscuro(zero), qGray(QCor(CinzaDeZero).rgb()), 6);
    const QImage cheio = Celula([](QPainter& p, const QRect& r) {
        DesenharCelulaFormatada(p, r, Dec(1000, 2), "valor", Qt::AlignRight, {}, Neutro::TextoEscuro);
    });
    EXPECT_LT(MaisEscuro(cheio), 60);
    // Register mode: the display text, grey as well, without "R$".
    const QImage cadastro = Celula([](QPainter& p, const QRect& r) {
        DesenharCelulaNumerica(p, r, Dec(0, 2), Qt::AlignRight, {}, Neutro::TextoEscuro);
    });
    EXPECT_NEAR(MaisEscuro(cadastro), qGray(QCor(CinzaDeZero).rgb()), 6);
}

TEST(PinturaGrade, FundoDaLinhaEVazio) {
    const TFundoDaLinha atual = FundoDaLinha(0, false, true, true, 3, true);
    EXPECT_EQ(atual.fundo, FundoLinhaAtual);
    EXPECT_TRUE(atual.negrito);
    EXPECT_TRUE(atual.marca);
    EXPECT_FALSE(FundoDaLinha(1, false, true, false, 3, true).marca);
    EXPECT_EQ(FundoDaLinha(1, false, false, true, 3, true).fundo, FundoLinhaSobre);
    EXPECT_EQ(FundoDaLinha(1, false, false, false, 3, true).fundo, FundoLinhaImpar);
    EXPECT_EQ(FundoDaLinha(1, false, false, false, 4, true).fundo, clBranco);
    EXPECT_EQ(FundoDaLinha(0, true, true, true, 1, true).fundo, clBranco);
    EXPECT_EQ(TextoDoVazio({}, false, true), "Nenhum registro encontrado");
    EXPECT_EQ(TextoDoVazio({}, true, false), "Nenhum item: pressione Insert para incluir");
    EXPECT_EQ(TextoDoVazio({}, true, true), "Nenhum item: clique no + ou pressione Insert");
    EXPECT_EQ(TextoDoVazio("Sem vendas", true, true), "Sem vendas");
}

namespace {
TModeloConsulta* ModeloDe(QObject* dono, const QStringList& campos, std::vector<QVariantList> linhas) {
    auto m = new TModeloConsulta(dono);
    QList<TTipoCampo> tipos;
    for (int c = 0; c < campos.size(); ++c)
        tipos.append(linhas.empty() ? TTipoCampo::Texto : TipoDoValor(linhas[0][c]));
    m->Definir(campos, tipos, std::move(linhas));
    return m;
}
}

TEST(GradeBS, EstadoVazioECantoIncluir) {
    TGradeBS g;
    g.resize(400, 200);
    auto m = ModeloDe(&g, {"CODIGO", "NOME"}, {});
    g.setModel(m);
    g.show();
    QApplication::processEvents();
    EXPECT_EQ(g.TextoDoEstadoVazio(), "Nenhum item: clique no + ou pressione Insert");
    EXPECT_TRUE(g.CantoIncluir()->isVisible());
    g.SetBotaoIncluir(false);
    EXPECT_EQ(g.TextoDoEstadoVazio(), "Nenhum item: pressione Insert para incluir");
    EXPECT_FALSE(g.CantoIncluir()->isVisible());
    m->SetSomenteLeitura(true);
    EXPECT_EQ(g.TextoDoEstadoVazio(), "Nenhum registro encontrado");
    m->SetSomenteLeitura(false);
    g.SetBotaoIncluir(true);
    // The corner inserts a row and starts editing it.
    QTest::mouseClick(g.CantoIncluir(), Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(g.Editando(), true);
}

TEST(GradeBS, CaixaDeMarcarETitulosEmDoisNiveis) {
    TGradeBS g;
    g.resize(500, 200);
    auto m = ModeloDe(&g, {"ATIVO", "PREDIBS", "PREDCBS", "FLAG"},
                      {{QStringLiteral("s"), Dec(10, 2), Dec(20, 2), true}});
    g.setModel(m);
    g.Coluna(0)->Checkbox = true;
    g.Coluna(3)->Checkbox = true;
    g.show();
    QApplication::processEvents();
    const QModelIndex ativo = m->index(0, 0);
    EXPECT_TRUE(g.Coluna(0)->Marcado(ativo.data(Qt::EditRole)));   // a lower-case s counts as ticked
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(ativo).center());
    EXPECT_EQ(m->Valor(0, 0).toString(), "N");
    EXPECT_FALSE(g.Editando());   // no text editor on a check box
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(m->Valor(0, 0).toString(), "S");
    g.setCurrentIndex(m->index(0, 3));
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(m->Valor(0, 3).toBool(), false);   // a Boolean is negated

    const int simples = g.horizontalHeader()->height();
    g.Coluna(1)->SetTitulo(QStringLiteral("Alíquota|PREDIBS"));
    g.Coluna(2)->SetTitulo(QStringLiteral("Alíquota|PREDCBS"));
    EXPECT_TRUE(g.TitulosEmDoisNiveis());
    EXPECT_GT(g.horizontalHeader()->height(), simples);
    auto titulos = static_cast<TTitulosGradeBS*>(g.horizontalHeader());
    const QRect faixa = titulos->FaixaDoGrupo(2);
    EXPECT_EQ(faixa.x(), titulos->sectionViewportPosition(1));
    EXPECT_EQ(faixa.width(), g.columnWidth(1) + g.columnWidth(2));
    g.Coluna(1)->SetVisivel(false);
    EXPECT_EQ(titulos->FaixaDoGrupo(2).width(), g.columnWidth(2));
}

TEST(GradeBS, TitulosNumericosAlinhados) {
    TGradeBS g;
    auto m = ModeloDe(&g, {"NOME", "TOTAL", "VALOR", "EMISSAO"},
                      {{QStringLiteral("a"), 5, Dec(1, 2), QDate(2025, 1, 1)}});
    g.setModel(m);
    EXPECT_EQ(g.Coluna(0)->AlinhamentoTitulo, Qt::AlignLeft);
    EXPECT_EQ(g.Coluna(1)->AlinhamentoTitulo, Qt::AlignHCenter);   // integer TOTAL is no money
    EXPECT_EQ(g.Coluna(2)->AlinhamentoTitulo, Qt::AlignRight);
    EXPECT_EQ(g.Coluna(3)->AlinhamentoTitulo, Qt::AlignLeft);      // dates default to the left
}

// A grid over a real query of a few thousand rows: scrolling, painting and
// sorting work on the rows read once.
TEST(GradeBS, ConsultaLidaUmaVezSo) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    ExecutarScript(*c, QStringLiteral(
        "CREATE TABLE VENDA (CODIGO INTEGER, CLIENTE VARCHAR(40), VALOR NUMERIC(15,2), DATA DATE);\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
        "  WHILE (I <= 3000) DO BEGIN\n"
        "    INSERT INTO VENDA VALUES (:I, 'Cliente ' || :I, MOD(:I * 37, 1000) / 10.0, DATEADD(MOD(:I, 300) DAY TO DATE '2025-01-01'));\n"
        "    I = I + 1; END\n"
        "END^\n"
        "SET TERM ; ^\n"));
    TConsulta q(*c, QStringLiteral("select CODIGO, CLIENTE, VALOR, DATA from VENDA order by CODIGO"));
    TModeloConsulta modelo;
    modelo.Carregar(q);
    ASSERT_EQ(modelo.rowCount(), 3000);
    EXPECT_EQ(modelo.LeiturasDaFonte(), 3000);
    EXPECT_EQ(modelo.Tipo(2), TTipoCampo::Decimal);
    q.Fechar();   // the query is no longer needed by the grid

    TGradeBS g;
    g.resize(700, 400);
    g.setModel(&modelo);
    g.show();
    QApplication::processEvents();
    for (int v = 0; v <= g.verticalScrollBar()->maximum(); v += g.verticalScrollBar()->maximum() / 10) {
        g.verticalScrollBar()->setValue(v);
        g.grab();   // paints the screenful
    }
    g.sortByColumn(2, Qt::DescendingOrder);
    g.grab();
    EXPECT_EQ(modelo.Valor(0, 2).value<Decimal>(), Decimal(999, 1));
    EXPECT_EQ(modelo.Valor(2999, 2).value<Decimal>(), Decimal(0, 0));
    g.setCurrentIndex(modelo.index(10, 1));
    const QString cliente = modelo.Valor(10, 1).toString();
    g.sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(modelo.Valor(g.currentIndex().row(), 1).toString(), cliente);   // the current row follows
    g.grab();
    EXPECT_EQ(modelo.LeiturasDaFonte(), 3000);   // nothing was read again
    EXPECT_EQ(modelo.data(modelo.index(0, 3)).toString().size(), 10);
}

namespace {
// Clients of a live list: CODIGO, NOME.
TModeloConsulta* Clientes(QObject* dono) {
    return ModeloDe(dono, {"CODIGO", "NOME"},
                    {{10, QStringLiteral("Ana")}, {20, QStringLiteral("Bruno")}, {30, QStringLiteral("Beatriz")}});
}
}

TEST(GradeBS, ListaVivaProcuraEEscolhe) {
    EXPECT_EQ(LinhaDaListaViva(nullptr, 0, 1, "x", {}), -1);
    TGradeBS g;
    g.resize(500, 200);
    auto clientes = Clientes(&g);
    TFonteDados fonte(clientes);
    EXPECT_EQ(LinhaDaListaViva(clientes, 1, 0, " be ", {}), 2);
    EXPECT_EQ(LinhaDaListaViva(clientes, 1, 0, "bx", 20), 1);   // no match: the previous key's row
    EXPECT_EQ(LinhaDaListaViva(clientes, 1, 0, "bx", {}), -1);

    auto itens = ModeloDe(&g, {"CLIENTE", "VALOR"}, {{QVariant(QString()), Dec(100, 2)}});
    g.setModel(itens);
    TColunaBS* c = g.Coluna(0);
    c->ListaFonte = &fonte;
    c->ListaChave = "CODIGO";
    c->ListaTexto = "NOME";
    c->ListaViva = true;
    TColunaBS* escolhida = nullptr;
    c->OnEscolha = [&](TColunaBS* col) { escolhida = col; };
    EXPECT_TRUE(c->EhListaViva());
    EXPECT_FALSE(c->EhLookup());
    g.show();
    g.setCurrentIndex(itens->index(0, 0));
    g.edit(itens->index(0, 0));
    auto editor = g.findChild<TEditorGradeBS*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_TRUE(editor->Aberto());   // the first character opens the list
    EXPECT_EQ(fonte.Linha(), 1);
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(fonte.Linha(), 1);     // "bx" finds nothing: the list stays on Bruno
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_E);
    EXPECT_EQ(fonte.Linha(), 2);
    EXPECT_EQ(editor->Chave().toInt(), 30);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->Aberto());
    EXPECT_EQ(itens->Valor(0, 0).toString(), "Beatriz");   // the text, not the key
    EXPECT_EQ(escolhida, c);
    // Esc closes without choosing.
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_TRUE(editor->Aberto());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->Aberto());
    EXPECT_EQ(itens->Valor(0, 0).toString(), "Beatriz");
}

TEST(GradeBS, ColunaDeCodigoMostraTextoDaOutraFonte) {
    TGradeBS g;
    auto clientes = Clientes(&g);
    auto fonte = new TFonteDados(clientes);
    auto itens = ModeloDe(&g, {"FK_CLIENTE"}, {{20}, {99}});
    g.setModel(itens);
    TColunaBS* c = g.Coluna(0);
    c->ListaFonte = fonte;
    c->ListaChave = "CODIGO";
    c->ListaTexto = "NOME";
    EXPECT_TRUE(c->EhLookup());
    EXPECT_TRUE(c->TemMapa());   // filled from the list on first use
    EXPECT_EQ(c->TextoDe("20"), "Bruno");
    EXPECT_EQ(c->TextoDe("99"), "99");   // not mapped: the code itself
    EXPECT_EQ(c->ChaveDe("Ana"), "10");
    EXPECT_EQ(c->ChaveDe("Zé"), "Zé");
    delete fonte;   // the list source goes away: the column forgets it
    EXPECT_EQ(c->ListaFonte, nullptr);
    EXPECT_FALSE(c->EhLookup());
}

TEST(GradeBS, EnterComoTabEAlturaDaLinha) {
    TGradeBS g;
    g.resize(500, 200);
    auto m = ModeloDe(&g, {"A", "B", "C"}, {{1, 2, 3}, {4, 5, 6}});
    g.setModel(m);
    g.SetAlturaLinha(30);
    EXPECT_EQ(g.rowHeight(0), 30);
    g.SetAlturaLinha(0);
    EXPECT_EQ(g.rowHeight(0), QFontMetrics(g.font()).height() + 6);   // back to the font's height
    g.show();
    g.setCurrentIndex(m->index(0, 0));
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.currentIndex().column(), 0);   // off: Enter does not move
    g.SetEnterComoTab(true);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.currentIndex(), m->index(0, 1));
    // In the editor, Enter writes the value and moves on.
    g.edit(m->index(0, 1));
    auto editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("42");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(m->Valor(0, 1), QVariant(qint64(42)));   // typed text keeps the field's kind
    EXPECT_EQ(g.currentIndex(), m->index(0, 2));
}

// A grid over a large query shows its first screen from the first packet and
// reads more only as it scrolls to the end; sorting reads the rest.
TEST(GradeBS, ConsultaGrandeCarregaAosPoucosConformeRola) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    ExecutarScript(*con, "create table L (ID integer not null primary key, NOME varchar(40));"
                         "set term ^ ;\nexecute block as declare i integer = 0; begin while (i < 20000) do begin "
                         "insert into L values (:i, 'linha ' || :i); i = i + 1; end end^\nset term ; ^\n");
    TModeloConsulta modelo;
    auto q = std::make_unique<TConsulta>(*con, "select ID, NOME from L order by ID desc");
    q->Pacote = 350;
    modelo.CarregarSobDemanda(std::move(q));
    EXPECT_EQ(modelo.rowCount(), 350);
    TGradeBS grade;
    grade.setModel(&modelo);
    grade.resize(600, 400);
    grade.show();
    QApplication::processEvents();
    EXPECT_LE(modelo.LeiturasDaFonte(), 700) << "a primeira tela leu linhas demais";
    EXPECT_EQ(modelo.Valor(0, 0).toInt(), 19999);
    for (int i = 0; i < 10; ++i) {
        grade.verticalScrollBar()->setValue(grade.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_GT(modelo.rowCount(), 700);
    EXPECT_LT(modelo.rowCount(), 20000);
    modelo.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(modelo.rowCount(), 20000);
    EXPECT_EQ(modelo.Valor(0, 0).toInt(), 0);
    EXPECT_FALSE(con->Transacao().Ativa());
}

// A form's row colours: each row the hook colours is painted with its
// background and text, the rest keep the striping; the current row keeps
// the grid's own colours unless the colour asks for it (an action cell).
TEST(GradeBS, CorDaLinhaDoFormulario) {
    TGradeBS g;
    g.resize(400, 200);
    auto m = ModeloDe(&g, {"A", "B"}, {{1, QStringLiteral("ATRASADA")}, {2, QStringLiteral("HOJE")}, {3, QStringLiteral("OUTRA")},
                                       {4, QStringLiteral("ACAO")}});
    g.setModel(m);
    g.OnCorDaLinha = [m](const QModelIndex& i) -> std::optional<TCorDaLinhaBS> {
        const QString b = m->Valor(i.row(), 1).toString();
        if (b == QLatin1String("ATRASADA")) return TCorDaLinhaBS{0xFFE6E6, 0xDB4444, true};
        if (b == QLatin1String("HOJE")) return TCorDaLinhaBS{0xE6F2FC, 0x003399, true};
        if (b == QLatin1String("ACAO") && i.column() == 1) return TCorDaLinhaBS{0xFDF3CD, 0x946A15, true, true};
        return std::nullopt;
    };
    g.show();
    g.setCurrentIndex(m->index(1, 0));
    QApplication::processEvents();
    const QImage img = g.viewport()->grab().toImage();
    // A pixel at the right end of a cell, away from its text.
    auto fundo = [&](int linha, int coluna) {
        const QRect r = g.visualRect(m->index(linha, coluna));
        return img.pixel(r.right() - 3, r.top() + 3) & 0xFFFFFF;
    };
    EXPECT_EQ(fundo(0, 0), 0xFFE6E6u);
    EXPECT_EQ(fundo(0, 1), 0xFFE6E6u);
    EXPECT_EQ(fundo(1, 1), FundoLinhaAtual);   // the current row: the grid's own
    EXPECT_NE(fundo(2, 1), 0xFFE6E6u);
    EXPECT_NE(fundo(2, 1), 0xE6F2FCu);
    EXPECT_NE(fundo(3, 0), 0xFDF3CDu);   // only the action cell
    EXPECT_EQ(fundo(3, 1), 0xFDF3CDu);
    g.setCurrentIndex(m->index(3, 0));
    QApplication::processEvents();
    const QImage depois = g.viewport()->grab().toImage();
    const QRect r = g.visualRect(m->index(3, 1));
    EXPECT_EQ(depois.pixel(r.right() - 3, r.top() + 3) & 0xFFFFFF, 0xFDF3CDu);   // kept on the current row
    EXPECT_EQ(depois.pixel(g.visualRect(m->index(1, 1)).right() - 3, g.visualRect(m->index(1, 1)).top() + 3) & 0xFFFFFF, 0xE6F2FCu);
}
