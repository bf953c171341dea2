// The program's own DANFSE of a note in the IPM layout: the page's values
// (items' ISS, totals, the net value, the approximate taxes), the cancelled
// band, the NBS of each item, the taker's phone, the key's bar code, what
// the city or the register wrote kept as text on the page and out of the
// receipt printer's markup, and the 80 mm lines.
#include "services/nfse/DanfsePaginaNFSe.h"

#include <gtest/gtest.h>

namespace {
QString Xml(const QString& item, const QString& extra = {}) {
    return QStringLiteral("<retorno><nf><numero_nfse>57</numero_nfse><serie_nfse>1</serie_nfse><situacao_descricao_nfse>Emitida"
                          "</situacao_descricao_nfse><cod_verificador_autenticidade>ABCD1234EF</cod_verificador_autenticidade>"
                          "<data_nfse>20/12/2026</data_nfse><hora_nfse>10:30:15</hora_nfse><valor_total>1.000,00</valor_total>"
                          "<valor_desconto>50,00</valor_desconto><valor_ir>5,00</valor_ir><valor_pis>10,00</valor_pis>") +
           extra + QStringLiteral("</nf><tomador><nome_razao_social>MARIA &lt;b&gt;</nome_razao_social><cpfcnpj>52998224725</cpfcnpj>"
                                  "<ddd_fone_comercial>91</ddd_fone_comercial><fone_comercial>988887777</fone_comercial></tomador><itens>") +
           item + QStringLiteral("</itens>");
}
const QString kItem = QStringLiteral("<lista><codigo_item_lista_servico>702</codigo_item_lista_servico><aliquota_item_lista_servico>2,00"
                                     "</aliquota_item_lista_servico><situacao_tributaria>0</situacao_tributaria><valor_tributavel>1.500,00"
                                     "</valor_tributavel><valor_issrf>20,00</valor_issrf><descritivo>Troca de <b>tela</b></descritivo></lista>");

TDadosDanfse Dados(const QString& xml, const char* situacao = "2") {
    TDadosDanfse d;
    d.codigo = 7;
    d.situacao = QLatin1String(situacao);
    d.numero = QStringLiteral("57");
    d.xml = xml;
    d.nbs = QStringLiteral("101011100");
    d.razao = QStringLiteral("OFICINA <n>DE TESTE</n>");
    d.cnpj = QStringLiteral("11222333000181");
    d.cidade = QStringLiteral("Paragominas");
    d.uf = QStringLiteral("PA");
    d.valor = Decimal(100000, 2);
    d.iss = Decimal(3000, 2);
    return d;
}

QString Pagina(const TDadosDanfse& d) {
    int itens = 0;
    QString nbs;
    return DanfsePagina::MontarPagina(d, itens, nbs);
}
}  // namespace

TEST(DanfsePagina, ValoresDaNotaETotais) {
    const QString p = Pagina(Dados(Xml(kItem)));
    EXPECT_TRUE(p.contains(QStringLiteral("<td>1.500,00</td><td>0,00</td><td>0,00</td><td>30,00</td>"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("<span>Valor Líquido</span><b>R$ 915,00</b>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<span>ISSQN</span><b>30,00</b>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<span>Total Trib. Federais</span><b>15,00</b>")));
    EXPECT_FALSE(p.contains(QStringLiteral("tarja")  + QStringLiteral("\">")));
    EXPECT_TRUE(p.contains(QStringLiteral("ABCD 1234 EF")));
    EXPECT_TRUE(p.contains(QStringLiteral("<span>Telefone</span><b>91 988887777</b>")));
    EXPECT_TRUE(p.contains(QStringLiteral("data:image/png;base64,")));
    // What the city and the register wrote stays text.
    EXPECT_TRUE(p.contains(QStringLiteral("Troca de &lt;b&gt;tela&lt;/b&gt;")));
    EXPECT_TRUE(p.contains(QStringLiteral("OFICINA &lt;n&gt;DE TESTE&lt;/n&gt;")));
    EXPECT_FALSE(p.contains(QStringLiteral("<b>tela</b>")));
}

TEST(DanfsePagina, FaixaDeCanceladaECorDaSituacao) {
    const struct {
        const char* situacao;
        const char* descricao;
        bool faixa;
        const char* pilula;
    } casos[] = {
        {"3", "Emitida", true, "background:#c0392b\">Cancelada"},
        {"2", "Cancelada", true, "background:#1e7c2e\">Cancelada"},
        {"2", "Emitida", false, "background:#1e7c2e\">Emitida"},
    };
    for (const auto& c : casos) {
        QString xml = Xml(kItem);
        xml.replace(QStringLiteral(">Emitida<"), QStringLiteral(">") + QLatin1String(c.descricao) + QStringLiteral("<"));
        const QString p = Pagina(Dados(xml, c.situacao));
        SCOPED_TRACE(c.descricao);
        EXPECT_EQ(p.contains(QStringLiteral("*** NOTA FISCAL CANCELADA ***")), c.faixa);
        EXPECT_TRUE(p.contains(QLatin1String(c.pilula)));
    }
}

TEST(DanfsePagina, NbsDeCadaItem) {
    const struct {
        const char* elemento;
        const char* esperado;
    } casos[] = {
        {"<codigo_nbs>000000000</codigo_nbs>", "-"},
        {"<codigo_nbs/>", "-"},
        {"", "1.0101.11.00"},
        {"<codigo_nbs>123456789</codigo_nbs>", "1.2345.67.89"},
    };
    for (const auto& c : casos) {
        const QString item = QString(kItem).replace(QStringLiteral("</lista>"), QLatin1String(c.elemento) + QStringLiteral("</lista>"));
        EXPECT_EQ(DanfsePagina::FormatarNbs(DanfsePagina::NbsDoItem(item, DanfsePagina::NbsDaNota(QStringLiteral("101011100")))),
                  QLatin1String(c.esperado))
            << c.elemento;
    }
}

TEST(DanfsePagina, TelefoneDoTomadorEMascaras) {
    EXPECT_EQ(DanfsePagina::TelefoneDoTomador(QStringLiteral("91"), QStringLiteral("32223333")), "91 32223333");
    EXPECT_EQ(DanfsePagina::TelefoneDoTomador(QStringLiteral("0"), QStringLiteral("0")), QString::fromUtf8("Não informado"));
    EXPECT_EQ(DanfsePagina::TelefoneDoTomador(QStringLiteral("91"), QStringLiteral("3222-3333")), QString::fromUtf8("Não informado"));
    EXPECT_EQ(DanfsePagina::TelefoneDoTomador({}, {}), QString::fromUtf8("Não informado"));
    EXPECT_EQ(DanfsePagina::FormatarCnpjCpf(QStringLiteral("11222333000181")), "11.222.333/0001-81");
    EXPECT_EQ(DanfsePagina::FormatarCep(QStringLiteral("68625000")), "68.625-000");
    EXPECT_EQ(DanfsePagina::FormatarFone(QStringLiteral("91988887777")), "(91) 98888-7777");
    EXPECT_EQ(DanfsePagina::NomeDaUF(QStringLiteral("pa")), QString::fromUtf8("Pará"));
    EXPECT_EQ(DanfsePagina::SiglaSituacaoTributaria(QStringLiteral("<x>")), "&lt;x&gt;");
}

TEST(DanfsePagina, CodigoDeBarrasSoComChaveDe50ETributosAproximados) {
    const QString chave50(50, QLatin1Char('1'));
    QString p = Pagina(Dados(Xml(kItem, QStringLiteral("<chave_acesso_nfse_nacional>") + chave50 + QStringLiteral("</chave_acesso_nfse_nacional>"))));
    EXPECT_TRUE(p.contains(QStringLiteral("viewBox=\"0 0 330 ")));
    p = Pagina(Dados(Xml(kItem, QStringLiteral("<chave_acesso_nfse_nacional>") + QString(44, QLatin1Char('1')) +
                                    QStringLiteral("</chave_acesso_nfse_nacional><pTotTribSN>6,00</pTotTribSN>"))));
    EXPECT_FALSE(p.contains(QStringLiteral("viewBox=\"0 0 330 ")));
    EXPECT_TRUE(p.contains(QString(44, QLatin1Char('1'))));
    EXPECT_TRUE(p.contains(QStringLiteral("<span>Trib. aprox. (6,00% Simples)</span><b>60,00</b>"))) << p.toStdString();
}

TEST(DanfsePagina, SemListaNaoTemItensEDiz) {
    int itens = -1;
    QString nbs;
    const QString p = DanfsePagina::MontarPagina(Dados(QStringLiteral("<retorno><numero_nfse>57</numero_nfse></retorno>")), itens, nbs);
    EXPECT_EQ(itens, 0);
    EXPECT_EQ(nbs, "nenhum (XML sem <lista>)");
    EXPECT_TRUE(p.contains(QStringLiteral("<span>Base de Cálculo</span><b>0,00</b>")));
}

TEST(DanfsePagina, LinhasDaTermicaSemMarcacaoDoTexto) {
    TDadosDanfse d = Dados(Xml(kItem), "3");
    d.motivo = QStringLiteral("CANCELADA: cliente <corte_total> desistiu");
    d.link = QStringLiteral("https://127.0.0.1/nfse?c=1&n=57");
    const QStringList l = DanfsePagina::Linhas80mm(d);
    EXPECT_TRUE(l.contains(QStringLiteral("<n>NFS-e n. 57  Serie 1</n>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<n>*** NOTA FISCAL CANCELADA ***</n>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<c>CANCELADA: cliente (corte_total) desistiu</c>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<n>OFICINA (n)DE TESTE(/n)</n>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<c>Troca de (b)tela(/b)</c>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<c>  Item 702  Cod. NBS 1.0101.11.00</c>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<qrcode>https://127.0.0.1/nfse?c=1&n=57</qrcode>")));
    EXPECT_TRUE(l.contains(QStringLiteral("CNPJ: 11.222.333/0001-81  IM: ")));
    EXPECT_TRUE(l.contains(QStringLiteral("<n>TOTAL DOS SERVICOS: R$ 1.000,00</n>")));
    EXPECT_EQ(l.last(), "</corte_total>");
}
