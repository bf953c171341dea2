// Shelf labels: the label printer's commands, the banded and model layouts
// read back from their PDF, and the rules of the label windows.
#include "catalog/labels/EtiquetasFaixas.h"
#include "catalog/labels/EtiquetasModelos.h"
#include "catalog/labels/LayoutEmbalagem.h"
#include "catalog/labels/ListaEtiquetas.h"
#include "catalog/telas/LeituraDeCodigos.h"
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "support/Filho.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
TLinhaEtiqueta Linha(int codigo, const QString& descricao, const char* preco, const QString& barras = {}) {
    TLinhaEtiqueta l;
    l.Codigo = codigo;
    l.Descricao = descricao;
    l.PrVenda = *Decimal::Ler(QString::fromLatin1(preco));
    l.CodBarra = barras;
    l.Unidade = QStringLiteral("UN");
    return l;
}
QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(ComandosEPL2, TresProdutosDaoDoisBlocosIguaisAoArquivoDeReferencia) {
    TLinhaEtiqueta a = Linha(11, QString::fromUtf8("AÇÚCAR CRISTAL "), "4.99");
    a.Tamanho = QStringLiteral("1KG");
    a.Referencia = QStringLiteral("AC1");
    a.DtUltCom = QDate(2026, 1, 5);
    a.AntAtu = QStringLiteral("4,10/4,50");
    TLinhaEtiqueta b = Linha(12, QString::fromUtf8("CAFÉ TORRADO"), "21.9");
    b.Cor = QStringLiteral("MARROM");
    // A quote in the description is escaped: it cannot close the command early.
    TLinhaEtiqueta c = Linha(13, QString::fromUtf8("SABÃO \"LÍQUIDO\""), "10");
    c.Tamanho = QStringLiteral("P");
    c.Referencia = QStringLiteral("S1");
    c.Cor = QStringLiteral("AZUL");
    const QByteArray gerado = ComandosEPL2({a, b, c}, QStringLiteral("MERCADO BOM "));
    const QByteArray esperado = Ler(QStringLiteral(ARERAV_FONTE_DIR "/tests/fixtures/etiquetas/tres_produtos.epl"));
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(gerado, esperado);
    EXPECT_EQ(gerado.count("P1\r\n"), 2);
    EXPECT_EQ(gerado.mid(gerado.indexOf("P1\r\n") + 4).count("A442"), 0);
    EXPECT_TRUE(gerado.contains("A\xC7\xDA" "CAR"));   // "AÇÚCAR" in Windows-1252
    EXPECT_EQ(gerado.count('\n'), gerado.count("\r\n"));
}

// A line break in a description (an imported "CAFE\r\nP9999") is a space:
// one print command per pair of labels, none of the description's.
TEST(ComandosEPL2, QuebraDeLinhaNaDescricaoNaoViraComando) {
    const QByteArray gerado = ComandosEPL2({Linha(11, QStringLiteral("CAFE\r\nP9999"), "4.99"),
                                            Linha(12, QStringLiteral("ACUCAR\x1b\tN"), "3.50")},
                                           QStringLiteral("MERCADO"));
    EXPECT_EQ(gerado.count("\r\nP"), 1) << gerado.toStdString();
    EXPECT_FALSE(gerado.contains("P9999\r\n"));
    EXPECT_TRUE(gerado.contains("\"CAFE  P9999\""));
    EXPECT_FALSE(gerado.contains('\x1b'));
    EXPECT_FALSE(gerado.contains('\t'));
}

TEST(ComandosEPL2, PortaQueNaoAbreDizPorQueEmPortugues) {
    QString erro;
    EXPECT_FALSE(EnviarComandosEPL2(QStringLiteral("/pasta/que/nao/existe/zebra.txt"), "N\r\n", erro));
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8("Não foi possível abrir a porta"))) << erro.toStdString();
    QTemporaryDir pasta;
    EXPECT_TRUE(EnviarComandosEPL2(pasta.filePath(QStringLiteral("zebra.txt")), "N\r\n", erro)) << erro.toStdString();
    EXPECT_EQ(Ler(pasta.filePath(QStringLiteral("zebra.txt"))), QByteArray("N\r\n"));
}

TEST(DataDoLote, LeituraEValidacao) {
    Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    struct Caso {
        const char* texto;
        bool valida;
        TTipoDialogo nivel;
        bool libera;
        const char* mensagem;
    } casos[] = {
        {"01022026", true, TTipoDialogo::tdAviso, true, "Esta data já passou: o lote está vencido."},
        {"31/02/2027", false, TTipoDialogo::tdErro, false, "Data inválida. Use dd/mm/aaaa."},
        {"31022027", false, TTipoDialogo::tdErro, false, "Data inválida. Use dd/mm/aaaa."},
        {"17/12/2026", true, TTipoDialogo::tdAviso, true, "Esta data já passou: o lote está vencido."},
        {"18/12/2026", true, TTipoDialogo::tdSucesso, true, "Validade 18/12/2026."},
        {" 05032027 ", true, TTipoDialogo::tdSucesso, true, "Validade 05/03/2027."},
        {"", false, TTipoDialogo::tdInfo, false, "Digite a data no formato dd/mm/aaaa."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(LerDataDoLote(QString::fromLatin1(c.texto)).has_value(), c.valida);
        TEstadoCampo e;
        ValidarDataDoLote(QString::fromLatin1(c.texto), e);
        EXPECT_EQ(e.Nivel, c.nivel);
        EXPECT_EQ(e.Libera, c.libera);
        EXPECT_EQ(e.Texto, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(*LerDataDoLote(QStringLiteral("01022026")), QDate(2026, 2, 1));
    Relogio::Soltar();
}

TEST(LayoutsDeFaixas, GondolaEmDuasColunasNaoTemLayout) {
    EXPECT_FALSE(LayoutDasFaixas(QStringLiteral("25x40 Gondola"), 2));
    EXPECT_FALSE(LayoutDasFaixas(QStringLiteral("25x40"), 3));
    EXPECT_EQ(LayoutDasFaixas(QStringLiteral("25x40 Gondola"), 1)->LarguraMm, 45);
    EXPECT_EQ(LayoutDasFaixas(QStringLiteral("25x45"), 1)->LarguraMm, 103);   // the plain one-column layout
    EXPECT_EQ(LayoutDasFaixas(QStringLiteral("25x40"), 2)->LarguraMm, 90);
    EXPECT_EQ(LayoutDasFaixas(QStringLiteral("25x45 Lote"), 2)->Colunas, 2);
}

TEST(LayoutsDeFaixas, CodigoDeTrezeDigitosSaiEan13EDeOitoSaiCode39) {
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("faixas.pdf"));
    QString erro;
    const QList<TLinhaEtiqueta> linhas = {Linha(1, QStringLiteral("ARROZ"), "20.5", QStringLiteral("7891000100103")),
                                          Linha(2, QStringLiteral("FEIJAO"), "8.9", QStringLiteral("12345670"))};
    for (const QString& tamanho : {QStringLiteral("25x40"), QStringLiteral("25x45"), QStringLiteral("25x45 Lote")}) {
        SCOPED_TRACE(tamanho.toStdString());
        ASSERT_TRUE(DesenharEtiquetasFaixas(*LayoutDasFaixas(tamanho, 2), linhas, QStringLiteral("LOJA"), pdf, erro));
        int paginas = 0;
        const QStringList codigos = CodigosNoPdf(pdf, &paginas);
        EXPECT_EQ(paginas, 1);   // two labels side by side on one row
        EXPECT_TRUE(codigos.contains(QStringLiteral("EAN-13:7891000100103"))) << codigos.join(' ').toStdString();
        EXPECT_TRUE(codigos.contains(QStringLiteral("CODE-39:12345670"))) << codigos.join(' ').toStdString();
    }
    ASSERT_TRUE(DesenharEtiquetasFaixas(*LayoutDasFaixas(QStringLiteral("25x40 Gondola"), 1), linhas, {}, pdf, erro));
    int paginas = 0;
    EXPECT_EQ(CodigosNoPdf(pdf, &paginas).size(), 2);
    EXPECT_EQ(paginas, 2);
}

// Without a working barcode library (here one of its name holding none of its
// functions, first on the library path of a process of its own) labels that
// carry a barcode are refused in the operator's words and no PDF is left to
// print without the bars; labels without a barcode still come out. Prints
// each refusal's text, one a line.
FILHO_DE_TESTE(EtiquetasSemBibliotecaDeBarras) {
    QTemporaryDir pasta;
    const QList<TLinhaEtiqueta> comBarras = {Linha(1, QStringLiteral("ARROZ"), "20.5", QStringLiteral("7891000100103"))};
    TLayoutEtiquetaEmbalagem embalagem;
    TObjetoLayout barras;
    barras.tipo = TObjetoLayout::Tipo::Code128;
    barras.Texto = QStringLiteral("0123456789");
    barras.Width = 200;
    barras.Height = 60;
    embalagem.Objetos = {barras};
    struct TCaso {
        const char* arquivo;
        std::function<bool(const QString& pdf, QString& erro)> desenhar;
        bool sai;
    };
    const TCaso casos[] = {
        {"faixas.pdf",
         [&](const QString& pdf, QString& erro) {
             return DesenharEtiquetasFaixas(*LayoutDasFaixas(QStringLiteral("25x40"), 2), comBarras, {}, pdf, erro);
         },
         false},
        {"modelo.pdf",
         [&](const QString& pdf, QString& erro) { return DesenharEtiquetasModelo(QStringLiteral("Etiqueta21.fr3"), comBarras, pdf, erro); },
         false},
        {"embalagem.pdf",
         [&](const QString& pdf, QString& erro) { return DesenharEtiquetaEmbalagem(embalagem, {}, pdf, erro); }, false},
        {"sem-barras.pdf",
         [&](const QString& pdf, QString& erro) {
             return DesenharEtiquetasFaixas(*LayoutDasFaixas(QStringLiteral("25x40"), 2),
                                            {Linha(2, QStringLiteral("FEIJAO"), "8.9")}, {}, pdf, erro);
         },
         true},
    };
    int errados = 0;
    for (const TCaso& c : casos) {
        const QString pdf = pasta.filePath(QString::fromLatin1(c.arquivo));
        QString erro;
        const bool saiu = c.desenhar(pdf, erro);
        if (saiu != c.sai || QFile::exists(pdf) != c.sai) {
            std::fprintf(stderr, "%s: %s\n", c.arquivo, saiu ? "saiu" : "recusado");
            ++errados;
        }
        if (!saiu) std::fprintf(stdout, "%s\n", erro.toUtf8().constData());
    }
    return errados;
}

TEST(ModelosDeEtiqueta, SemBibliotecaDeBarrasAsEtiquetasComCodigoSaoRecusadas) {
    QProcess filho;
    IniciarFilho(filho, "EtiquetasSemBibliotecaDeBarras", {{"LD_LIBRARY_PATH", ARERAV_PASTA_ZINT_SEM_FUNCOES}});
    ASSERT_TRUE(filho.waitForFinished(120000));
    EXPECT_EQ(filho.exitCode(), 0);
    const QString texto = QString::fromUtf8("A biblioteca libzint.so.2.11, usada para desenhar os códigos de barras das "
                                            "etiquetas, é de uma versão sem a função ZBarcode_Create. Atualize o pacote "
                                            "libzint2.11.\n");
    EXPECT_EQ(QString::fromUtf8(filho.readAllStandardOutput()), texto + texto + texto);
}

TEST(ModelosDeEtiqueta, ArquivosPelosNomesEUmTrabalhoDeTresEtiquetas) {
    const QStringList itens = ItensDosModelos();
    ASSERT_EQ(itens.size(), 15);
    EXPECT_EQ(ArquivoDoModelo(itens[9]), QStringLiteral("EtiquetaVertical74x42.fr3"));
    EXPECT_EQ(PreviaDoModelo(itens[9]), QStringLiteral("EtiquetaVertical74x42P.fr3"));
    EXPECT_EQ(ArquivoDoModelo(itens[11]), QStringLiteral("etiqueta_gondula.fr3"));
    EXPECT_EQ(ArquivoDoModelo(itens[13]), QStringLiteral("etiqueta60.fr3"));
    for (const TModeloEtiqueta& m : ModelosDeEtiqueta()) {
        EXPECT_TRUE(GeometriaDoModelo(m.Arquivo)) << m.Arquivo.toStdString();
        EXPECT_TRUE(GeometriaDoModelo(m.Previa)) << m.Previa.toStdString();
    }
    EXPECT_FALSE(GeometriaDoModelo(QStringLiteral("RelMarca.fr3")));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("modelo.pdf"));
    QString erro;
    ASSERT_TRUE(DesenharEtiquetasModelo(QStringLiteral("Etiqueta21.fr3"),
                                        {Linha(1, QStringLiteral("A"), "1", QStringLiteral("7891000100103")),
                                         Linha(2, QStringLiteral("B"), "2", QStringLiteral("12345670")),
                                         Linha(3, QStringLiteral("C"), "3", QStringLiteral("7891000315507"))},
                                        pdf, erro));
    int paginas = 0;
    QStringList codigos = CodigosNoPdf(pdf, &paginas);
    EXPECT_EQ(paginas, 1);
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("CODE-39:12345670"), QStringLiteral("EAN-13:7891000100103"),
                                    QStringLiteral("EAN-13:7891000315507")}));
}

TEST(ModelosDeEtiqueta, QuantidadeDigitada) {
    struct {
        const char* resposta;
        std::optional<int> qtd;
    } casos[] = {{"abc", std::nullopt}, {"0", 1}, {"12000", 9999}, {" 7 ", 7}, {"-3", 1}, {"2,5", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : casos) EXPECT_EQ(LerQuantidadeEtiquetas(QString::fromLatin1(c.resposta)), c.qtd) << c.resposta;
}

TEST(ModelosDeEtiqueta, EscolhasLembradasDentroDasListas) {
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("Position.ini"));
    TEscolhasEtiquetas e = LerEscolhasEtiquetas(ini, 15, 0);
    EXPECT_EQ(e.Modelo, 0);
    EXPECT_EQ(e.Impressora, -1);   // no printer installed: no choice
    EXPECT_EQ(e.Quantidade, 1);
    EXPECT_FALSE(e.Visualizar);
    GravarEscolhasEtiquetas(ini, {20, 3, 2, true, 12000});
    e = LerEscolhasEtiquetas(ini, 15, 2);
    EXPECT_EQ(e.Modelo, 0);
    EXPECT_EQ(e.Impressora, 0);
    EXPECT_EQ(e.TipoBusca, 2);
    EXPECT_TRUE(e.Visualizar);
    EXPECT_EQ(e.Quantidade, 9999);
    GravarEscolhasEtiquetas(ini, {13, 1, 0, false, 5});
    e = LerEscolhasEtiquetas(ini, 15, 2);
    EXPECT_EQ(e.Modelo, 13);
    EXPECT_EQ(e.Impressora, 1);
    EXPECT_EQ(e.Quantidade, 5);
}

class EtiquetasComBanco : public TesteComDados {};

TEST_F(EtiquetasComBanco, ColecaoSoParaEtiqueta60ComAOpcaoDaEmpresa) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO, PEDIR_COLE_ETIQUETA) values (1, 'LOJA', 'S') matching (CODIGO)");
    for (int i = 0; i < 15; ++i) EXPECT_EQ(PedeColecao(*dados, i), i == 13) << i;
    Sql("update EMPRESA set PEDIR_COLE_ETIQUETA = 'N' where CODIGO = 1");
    EXPECT_FALSE(PedeColecao(*dados, 13));
}

TEST_F(EtiquetasComBanco, BuscaPorCodigoBarrasEDescricaoLeOsCamposDaEtiqueta) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)");
    Sql("update or insert into GRUPO (CODIGO, EMPRESA, DESCRICAO, ATIVO) values (1, 1, 'MERCEARIA', 'S') matching (CODIGO, EMPRESA)");
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, CODBARRA, PR_VENDA, MEDIDAS, COR, ANTATU, "
        "DT_ULT_COMP) values (7, 1, 'ACUCAR O''BOM', 1, '2026-01-01', '7891000100103', 4.99, '1KG', 'BRANCO', '4/5', "
        "'2026-02-03')");
    auto q = BuscarProdutosEtiqueta(*dados, TTipoBuscaEtiqueta::Descricao, QStringLiteral("O'BOM"));
    ASSERT_TRUE(q);
    ASSERT_EQ(q->Linhas(), 1);
    const TLinhaEtiqueta l = LinhaDaBusca(*q);
    EXPECT_EQ(l.Codigo, 7);
    EXPECT_EQ(l.DescGrupo, QStringLiteral("MERCEARIA"));
    EXPECT_EQ(l.Tamanho, QStringLiteral("1KG"));
    EXPECT_EQ(l.Cor, QStringLiteral("BRANCO"));
    EXPECT_EQ(l.DtUltCom, QDate(2026, 2, 3));
    EXPECT_EQ(BuscarProdutosEtiqueta(*dados, TTipoBuscaEtiqueta::CodigoDeBarras, QStringLiteral("0001001"))->Linhas(), 1);
    EXPECT_EQ(BuscarProdutosEtiqueta(*dados, TTipoBuscaEtiqueta::Codigo, QStringLiteral("7"))->Linhas(), 1);
    EXPECT_EQ(BuscarProdutosEtiqueta(*dados, TTipoBuscaEtiqueta::Codigo, QStringLiteral("x"))->Linhas(), 0);
    EXPECT_FALSE(BuscarProdutosEtiqueta(*dados, TTipoBuscaEtiqueta::Descricao, QStringLiteral("  ")));
}
