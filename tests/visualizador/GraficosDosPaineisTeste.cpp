// The charts of the ABC and average-ticket panels drawn by their pages in the
// real embedded browser, from a payload: Pareto bars by class with the
// cumulative line and the two cuts, the double ring of the mix, the hour chart
// whose line never crosses hours without sales, and the ticket histogram with
// its markers; the heat map by each metric, the KPIs counting up with their
// trend lines and the empty combined charts. Texts from the data stay text.
#include "core/DadosDeTeste.h"
#include "reports/telas/FrmDashboard.h"
#include "reports/dre/DRE.h"
#include "reports/telas/PaginaCurvaABC.h"
#include "reports/telas/PaginaDRE.h"
#include "ui/reports/visualizador/VisualizadorHtml.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {
constexpr int kEspera = 60000;

class GraficosDosPaineis : public TesteComDados {
protected:
    // The page with its payload, loaded; then each expression's value. An
    // expression starting with "esperar:" is polled until it gives true and
    // answers whether it did.
    QStringList Avaliar(const QString& pagina, const QString& dados, const QStringList& expressoes) {
        QString html = pagina;
        html.replace(QStringLiteral("<!--DADOS-->"), QStringLiteral("<script>window.__DADOS__ = ") + dados + QStringLiteral(";</script>"));
        const QString caminho = NaPasta(QStringLiteral("painel.html"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
        f.close();
        TfrmVisualizadorHtml frm;
        QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
        frm.resize(1300, 700);
        frm.Carregar(caminho, QStringLiteral("Painel"), {}, {}, {});
        frm.show();
        EXPECT_TRUE(carregou.wait(kEspera));
        QStringList r;
        for (const QString& e : expressoes) {
            const QString esperar = QStringLiteral("esperar:");
            if (e.startsWith(esperar)) {
                const bool ok = QTest::qWaitFor([&] { return Valor(frm, e.mid(esperar.size())) == QStringLiteral("true"); }, kEspera);
                r << (ok ? QStringLiteral("true") : QStringLiteral("false"));
            } else {
                r << Valor(frm, e);
            }
        }
        return r;
    }

    QString Valor(TfrmVisualizadorHtml& frm, const QString& e) {
        bool pronto = false;
        QString valor;
        frm.Navegador()->page()->runJavaScript(QStringLiteral("String(") + e + QStringLiteral(").replace(/\\u00a0/g,' ')"), [&](const QVariant& v) {
            valor = v.toString();
            pronto = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return pronto; }, kEspera)) << e.toStdString();
        return valor;
    }
};

const char* const kAbc =
    "{empresa:\"LOJA\",emp:1,ini:\"2026-04-01\",fim:\"2026-04-30\",dias:30,base:\"fat\",alvo:30,corteA:80,corteB:95,"
    "tot:{fat:200,mrg:50,mp:25,sku:5,semGiro:1,capParado:10},"
    "classes:[{k:\"A\",sku:1,q:10,v:150,mg:40,cp:5,cb:10},{k:\"B\",sku:1,q:5,v:35,mg:8,cp:3,cb:12},"
    "{k:\"C\",sku:3,q:3,v:15,mg:2,cp:2,cb:40},{k:\"D\",sku:1,q:0,v:0,mg:0,cp:10,cb:-1}],"
    "pareto:[{v:150,a:75,k:\"A\",n:1,d:\"<b>CAFE</b> & cia\"},{v:35,a:92.5,k:\"B\",n:1,d:\"ARROZ\"},{v:15,a:100,k:\"C\",n:3}],"
    "alertas:[],itens:[],compras:[],qualidade:{total:5,mostrados:5},filtros:{},opcoes:{}}";

TEST_F(GraficosDosPaineis, ParetoEMixDaCurvaABC) {
    const QStringList v = Avaliar(PaginaCurvaABC(), QString::fromUtf8(kAbc),
                                  {
                                      "document.querySelectorAll('#paretoSvg rect.barra').length",
                                      "[].map.call(document.querySelectorAll('#paretoSvg rect.barra'),function(r){return r.getAttribute('fill')}).join(' ')",
                                      "[getComputedStyle(document.documentElement).getPropertyValue('--A').trim(),"
                                      "getComputedStyle(document.documentElement).getPropertyValue('--B').trim(),"
                                      "getComputedStyle(document.documentElement).getPropertyValue('--C').trim()].join(' ')",
                                      "document.querySelector('#paretoSvg polyline.acumulado').getAttribute('points').split(' ').length",
                                      "[].map.call(document.querySelectorAll('#paretoSvg text.corte'),function(t){return t.textContent}).join('|')",
                                      "document.querySelector('#paretoSvg rect.barra title').textContent",
                                      "document.querySelectorAll('#pareto b').length",
                                      "document.getElementById('paretoDica').textContent",
                                      "document.querySelectorAll('#mixSvg path.fatia').length",
                                      "document.querySelector('#mixSvg text.total').textContent",
                                      "document.querySelector('#mixSvg path.fatia title').textContent",
                                      "(function(){var r=[].map.call(document.querySelectorAll('#paretoSvg rect.barra'),function(e){return e.getBBox().height});"
                                      "return Math.round(r[0]/r[2]*10)})()",
                                  });
    ASSERT_EQ(v.size(), 12);
    EXPECT_EQ(v[0], "3");
    EXPECT_EQ(v[1], v[2]) << "each bar in its class's colour";
    EXPECT_EQ(v[1], "#198754 #0d6efd #ffc107");
    EXPECT_EQ(v[3], "3");
    EXPECT_EQ(v[4], QString::fromUtf8("80% — fim da Curva A|95% — fim da Curva B"));
    EXPECT_EQ(v[5], QString::fromUtf8("<b>CAFE</b> & cia\nR$ 150\nacumulado 75,0%"));
    EXPECT_EQ(v[6], "0") << "a description is never markup";
    EXPECT_EQ(v[7], QString::fromUtf8("cada barra agrupa 2 posições vizinhas"));
    EXPECT_EQ(v[8], "6") << "three classes on each ring; D stays out";
    EXPECT_EQ(v[9], "5");
    EXPECT_EQ(v[10], QString::fromUtf8("Classe A · faturamento: R$ 150,00 (75,0%)"));
    EXPECT_EQ(v[11], "100") << "bars drawn in proportion: 150 against 15";
}

TEST_F(GraficosDosPaineis, CurvaSemVendaDizSemVenda) {
    const QStringList v = Avaliar(PaginaCurvaABC(),
                                  QStringLiteral("{tot:{sku:0},classes:[{k:\"D\",sku:2,v:0}],pareto:[],alertas:[],itens:[],compras:[]}"),
                                  {"document.getElementById('pareto').textContent", "document.getElementById('mix').textContent"});
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0], QString::fromUtf8("Sem venda no período"));
    EXPECT_EQ(v[1], QString::fromUtf8("Sem dados no período"));
}

// Sales only at 10h and 15h (5 and 2 of them): the hours 9h to 16h, two
// lone dots, the busy one filled, no line across the empty hours. Twenty
// tickets make the histogram's bins, with the median and mean markers.
TEST_F(GraficosDosPaineis, HorasSemLinhaEntreHorasVaziasEHistograma) {
    QString tickets;
    for (int i = 1; i <= 20; ++i) tickets += (i > 1 ? QStringLiteral(",") : QString()) + QString::number(i * 5);
    const QString dados = QStringLiteral(
        "{empresa:\"LOJA\",ini:\"2026-04-01\",fim:\"2026-04-02\",preset:\"mes\",geradoEm:\"x\",resumo:{vl:140,qtd:7,itens:7,dias:2},"
        "horas:[{h:10,q:5,v:100},{h:15,q:2,v:60}],dias:[{d:\"2026-04-01\",q:5,v:100},{d:\"2026-04-02\",q:2,v:40}],"
        "tickets:[%1],mapa:[],semana:[],formas:[],canais:[],produtos:[],vendedores:[]}").arg(tickets);
    const QStringList v = Avaliar(PaginaDashboard(), dados,
                                  {
                                      "document.querySelectorAll('#horas g.coluna').length",
                                      "[].map.call(document.querySelectorAll('#horas text'),function(t){return t.textContent}).filter(function(t){return /h$/.test(t)}).join(' ')",
                                      "document.querySelectorAll('#horas path.linha-ticket').length",
                                      "document.querySelectorAll('#horas circle.cheio').length + '/' + document.querySelectorAll('#horas circle.vazado').length",
                                      "document.querySelectorAll('#dias path.linha-ticket').length",
                                      "document.querySelectorAll('#histograma rect.barra').length",
                                      "[].map.call(document.querySelectorAll('#histograma text.marcador'),function(t){return t.textContent}).join('|')",
                                      "document.querySelector('#dist div.sub').textContent",
                                      "document.querySelector('#horas g.coluna title').textContent",
                                      "[].map.call(document.querySelectorAll('#destaquesHora .destaque'),function(d){return d.textContent}).join('|')",
                                      "(function(){var b=[].map.call(document.querySelectorAll('#horas rect.barra'),function(e){return e.getBBox()});"
                                      "return Math.round(b[1].height/b[6].height*10)+'/'+Math.round(b[1].y+b[1].height-(b[6].y+b[6].height))})()",
                                  });
    ASSERT_EQ(v.size(), 11);
    EXPECT_EQ(v[0], "8");
    EXPECT_EQ(v[1], "09h 10h 11h 12h 13h 14h 15h 16h");
    EXPECT_EQ(v[2], "0");
    EXPECT_EQ(v[3], "1/1");
    EXPECT_EQ(v[4], "1") << "two consecutive days with sales are joined";
    // p95 of 5..100 is 95.25; 20 tickets ask for 8 bins, the nice step of
    // 95.25 / 8 = 11.9 is 20: ceil(95.25 / 20) = 5, plus the last one.
    EXPECT_EQ(v[5], "6");
    EXPECT_EQ(v[6], QString::fromUtf8("mediana R$ 52,50|média R$ 20,00"));
    EXPECT_EQ(v[7], QString::fromUtf8("25% das vendas até R$ 28,75  ·  75% até R$ 76,25  ·  vendas acima de R$ 95,25 agrupadas na última barra"));
    EXPECT_EQ(v[8], QString::fromUtf8("09h às 10h\nTicket médio —\nAtendimentos 0\nFaturamento R$ 0,00\n% do período 0,00%"));
    // 15h has the higher ticket but two sales: the ticket goes to the busiest hour.
    EXPECT_EQ(v[9], QString::fromUtf8("Hora de maior movimento10h · 5 atendimentos|Hora de maior ticket10h · R$ 20,00|"
                                      "Hora que mais fatura10h · R$ 100,00"));
    EXPECT_EQ(v[10], "25/0") << "10h's 5 sales drawn 2.5 times 15h's 2, on the same baseline";
}
// The income statement of a month with two sales (revenue 100, cost 60):
// the waterfall's totals stand on zero and its steps float with their signed
// value, each bar joined to the next; the 12 months show revenue bars and
// the result line with a dot per month.
TEST_F(GraficosDosPaineis, CascataEDozeMesesDaDRE) {
    Sql("INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'LOJA', 'LOJA', 3)");
    Sql("INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, 'GERAL', 'S')");
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, PR_VENDA, ATIVO) "
        "VALUES (1, 1, 'CAFE', 1, 'UN', '2020-01-01', 6, 10, 'S')");
    const char* const datas[] = {"2026-03-10", "2026-04-10"};
    for (int i = 1; i <= 2; ++i) {
        Sql(QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SUBTOTAL, DESCONTO, SITUACAO, FKEMPRESA) "
                           "VALUES (%1, '%2', '%2', 100, 100, 0, 'F', 1)").arg(i).arg(QString::fromLatin1(datas[i - 1])));
        Sql(QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, PR_CUSTO, SITUACAO) "
                           "VALUES (%1, %1, 1, 1, 10, 10, 100, 100, 6, 'F')").arg(i));
    }
    TDRE dre(dados->Conexao);
    dre.Calcular(1, QDate(2026, 4, 1), QDate(2026, 4, 30));
    dre.CalcularEvolucao();
    const QStringList v = Avaliar(PaginaDRE(), dre.Json(),
                                  {
                                      "document.querySelectorAll('#cascataSvg rect.total').length + '/' + document.querySelectorAll('#cascataSvg rect.passo').length",
                                      "[].map.call(document.querySelectorAll('#cascataSvg text.valor'),function(t){return t.textContent}).join('|')",
                                      "document.querySelectorAll('#cascataSvg line.conector').length",
                                      // As drawn (a style sheet can override the attributes).
                                      "(function(){var r=[].map.call(document.querySelectorAll('#cascataSvg rect.barra'),function(e){return e.getBBox()});"
                                      "return [Math.round(r[0].y+r[0].height),Math.round(r[8].y+r[8].height),Math.round(r[3].y),Math.round(r[2].y),"
                                      "Math.round(r[0].height)>Math.round(r[8].height)?1:0].join('/')})()",
                                      "document.querySelectorAll('#cascataSvg rect.barra')[3].getAttribute('fill') === getComputedStyle(document.documentElement).getPropertyValue('--rosa').trim()",
                                      "document.querySelectorAll('#evolucaoSvg rect.barra').length + '/' + document.querySelectorAll('#evolucaoSvg circle.ponto').length",
                                      "document.querySelector('#evolucaoSvg polyline.resultado').getAttribute('points').split(' ').length",
                                      "[].filter.call(document.querySelectorAll('#evolucaoSvg rect.barra title'),function(t){return /^abr\\/26/.test(t.textContent)}).map(function(t){return t.textContent}).join('')",
                                  });
    ASSERT_EQ(v.size(), 8);
    EXPECT_EQ(v[0], "4/5");
    EXPECT_EQ(v[1], QString::fromUtf8("−R$ 60,00")) << "only the steps that moved carry a value";
    EXPECT_EQ(v[2], "8");
    // Gross revenue and the result stand on the same zero; the cost step
    // floats from the top of the net revenue.
    const QStringList y = v[3].split(u'/');
    ASSERT_EQ(y.size(), 5);
    EXPECT_EQ(y[0], y[1]);
    EXPECT_EQ(y[2], y[3]);
    EXPECT_EQ(y[4], "1") << "revenue (100) drawn taller than the result (40)";
    EXPECT_EQ(v[4], "true");
    EXPECT_EQ(v[5], "12/12");
    EXPECT_EQ(v[6], "12");
    EXPECT_EQ(v[7], QString::fromUtf8("abr/26 · receita R$ 100,00 · resultado R$ 40,00"));
}

// Four cells over Sunday 08h to Wednesday 21h: the busiest cell by count,
// by value and by ticket are three different ones, and the Sunday cell has
// sales but no value. Each metric button recolours the grid from its own
// largest cell and rewrites the scale.
TEST_F(GraficosDosPaineis, MapaDeCalorPorMetricaComEscala) {
    const QString dados = QStringLiteral(
        "{empresa:\"LOJA\",ini:\"2026-04-01\",fim:\"2026-04-30\",preset:\"mes\",geradoEm:\"x\",resumo:{vl:230,qtd:8,itens:8,dias:1},"
        "horas:[{h:8,q:1,v:0},{h:9,q:4,v:40},{h:11,q:1,v:90},{h:21,q:2,v:100}],dias:[{d:\"2026-04-06\",q:8,v:230}],tickets:[],"
        "mapa:[{d:0,h:8,q:1,v:0},{d:1,h:9,q:4,v:40},{d:1,h:11,q:1,v:90},{d:3,h:21,q:2,v:100}],"
        "semana:[],formas:[],canais:[],produtos:[],vendedores:[]}");
    const QString celula = QStringLiteral("(function(d,h){var e=document.querySelector('#mapaSvg rect[data-d=\"'+d+'\"][data-h=\"'+h+'\"]');"
                                          "return e.getAttribute('fill')+' '+(e.getAttribute('fill-opacity')||'-')})");
    const QString cor = QStringLiteral("getComputedStyle(document.documentElement).getPropertyValue('--celula-vazia').trim()");
    const QString escala = QStringLiteral("[].map.call(document.querySelectorAll('#mapaSvg text.escala'),function(t){return t.textContent}).join('|')");
    const QString clicar = QStringLiteral("(function(m){document.querySelector('#mapa button[data-m='+m+']').click();"
                                          "return document.querySelector('#mapa button.on').textContent})");
    const QStringList v = Avaliar(PaginaDashboard(), dados,
                                  {
                                      "document.querySelectorAll('#mapaSvg rect.celula').length",
                                      "[].map.call(document.querySelectorAll('#mapaSvg text.hora'),function(t){return t.textContent}).join(' ')",
                                      "[].map.call(document.querySelectorAll('#mapaSvg text.dia'),function(t){return t.textContent}).join(' ')",
                                      "document.querySelector('#mapa button.on').textContent",
                                      celula + "(1,9)", celula + "(1,11)", celula + "(0,8)", celula + "(2,9)", cor, escala,
                                      "document.querySelector('#mapaSvg rect[data-d=\"1\"][data-h=\"9\"] title').textContent",
                                      clicar + "('v')", celula + "(3,21)", celula + "(0,8)", escala,
                                      clicar + "('t')", celula + "(1,11)", escala,
                                      "document.querySelectorAll('#kpis svg.tendencia').length",
                                  });
    ASSERT_EQ(v.size(), 19);
    EXPECT_EQ(v[0], "98") << "7 days by the 14 hours from 08h to 21h";
    EXPECT_EQ(v[1], "08h 10h 12h 14h 16h 18h 20h") << "14 hours: a label every second hour";
    EXPECT_EQ(v[2], QString::fromUtf8("Dom Seg Ter Qua Qui Sex Sáb"));
    EXPECT_EQ(v[3], "Atendimentos");
    // By count the largest is Monday 09h (4 sales): the far colour at full
    // strength; Monday 11h (1 sale) sits at t = sqrt(1/4) = 0.5.
    EXPECT_EQ(v[4], "rgb(10,61,143) 1.000");
    EXPECT_EQ(v[5], "rgb(109,144,199) 0.580");
    EXPECT_EQ(v[6], v[5]) << "by count, one sale of no value weighs as any other sale";
    EXPECT_EQ(v[7], v[8] + " -") << "a cell without sales takes the empty colour";
    EXPECT_EQ(v[9], "0|4");
    EXPECT_EQ(v[10], QString::fromUtf8("Seg, 09h\nAtendimentos 4\nFaturamento R$ 40,00\nTicket médio R$ 10,00"));
    EXPECT_EQ(v[11], "Faturamento");
    EXPECT_EQ(v[12], "rgb(10,61,143) 1.000") << "by value the largest is Wednesday 21h";
    EXPECT_EQ(v[13], v[8] + " -") << "a sale of no value is an empty cell by value";
    EXPECT_EQ(v[14], "0|R$ 100,00");
    EXPECT_EQ(v[15], "Ticket");
    EXPECT_EQ(v[16], "rgb(10,61,143) 1.000") << "by ticket the largest is Monday 11h (90 in one sale)";
    EXPECT_EQ(v[17], "0|R$ 90,00");
    EXPECT_EQ(v[18], "0") << "one day makes no trend line";
}

// Two days of sales: the KPIs show their final values as soon as they are
// drawn, count up only those above zero, end on the final values, and the
// first three draw the trend of the days.
TEST_F(GraficosDosPaineis, IndicadoresContamAteOValorFinalComTendencia) {
    const QString dados = QStringLiteral(
        "{empresa:\"LOJA\",ini:\"2026-04-01\",fim:\"2026-04-02\",iniAnt:\"2026-03-30\",fimAnt:\"2026-03-31\",preset:\"mes\",geradoEm:\"x\","
        "resumo:{vl:140,qtd:7,itens:10.5,dias:2,vlAnt:100,qtdAnt:5,itensAnt:0},"
        "horas:[{h:10,q:7,v:140}],dias:[{d:\"2026-04-01\",q:5,v:100},{d:\"2026-04-02\",q:2,v:40}],tickets:[0,0,0],"
        "mapa:[],semana:[],formas:[],canais:[],produtos:[],vendedores:[]}");
    const QString estado = QStringLiteral("[].map.call(document.querySelectorAll('#kpis .v'),function(e){return (e.hasAttribute('data-contando')?'+':'-')+e.textContent}).join('|')");
    const QStringList v = Avaliar(PaginaDashboard(), dados,
                                  {
                                      "(function(){kpis();return " + estado + "})()",
                                      "esperar:!document.querySelector('#kpis [data-contando]')",
                                      estado,
                                      "[].map.call(document.querySelectorAll('#kpis .kpi'),function(k){return k.querySelectorAll('svg.tendencia').length}).join('')",
                                      "document.querySelectorAll('#kpis svg.tendencia polyline')[2].getAttribute('points')",
                                  });
    ASSERT_EQ(v.size(), 5);
    EXPECT_EQ(v[0], QString::fromUtf8("+R$ 20,00|+R$ 140,00|+7|+1,50|-R$ 0,00")) << "final values written first; a zero does not count";
    EXPECT_EQ(v[1], "true") << "the count-up ends";
    EXPECT_EQ(v[2], QString::fromUtf8("-R$ 20,00|-R$ 140,00|-7|-1,50|-R$ 0,00"));
    EXPECT_EQ(v[3], "11100");
    EXPECT_EQ(v[4], "0.0,2.0 120.0,26.0") << "5 sales then 2: from the top to the bottom";
}

// The entrance staggers the cards 45 ms apart and, once over, leaves the
// drawing as it stands: cards opaque in place, bars whole, lines solid.
TEST_F(GraficosDosPaineis, EntradaEscalonaOsCartoesETerminaNoDesenhoFinal) {
    const QString dados = QStringLiteral(
        "{empresa:\"LOJA\",ini:\"2026-04-01\",fim:\"2026-04-02\",iniAnt:\"2026-03-30\",fimAnt:\"2026-03-31\",preset:\"mes\",geradoEm:\"x\","
        "resumo:{vl:140,qtd:7,itens:10.5,dias:2,vlAnt:100,qtdAnt:5,itensAnt:0},"
        "horas:[{h:10,q:5,v:100},{h:11,q:2,v:40}],dias:[{d:\"2026-04-01\",q:5,v:100},{d:\"2026-04-02\",q:2,v:40}],tickets:[10,20,30],"
        "mapa:[],semana:[],formas:[],canais:[],produtos:[{n:\"CAFE\",q:2,nv:2,v:30}],vendedores:[]}");
    const auto todos = [](const char* seletor, const char* corpo) {
        return QStringLiteral("[].map.call(document.querySelectorAll('%1'),function(e){var s=getComputedStyle(e);return %2}).join('|')")
            .arg(QLatin1String(seletor), QLatin1String(corpo));
    };
    const QStringList v = Avaliar(PaginaDashboard(), dados,
                                  {
                                      todos("#kpis .kpi", "e.style.getPropertyValue('--atraso')"),
                                      "esperar:!document.documentElement.classList.contains('anim')",
                                      todos(".card,.kpi", "s.opacity+' '+s.transform"),
                                      todos("rect.barra,div.barra i", "s.transform"),
                                      "document.querySelectorAll('[pathLength]').length+' '+document.querySelectorAll('polyline,path.linha-ticket').length",
                                  });
    ASSERT_EQ(v.size(), 5);
    EXPECT_EQ(v[0], QStringLiteral("0ms|45ms|90ms|135ms|180ms"));
    EXPECT_EQ(v[1], "true") << "the entrance ends";
    EXPECT_FALSE(v[2].isEmpty());
    for (const QString& c : v[2].split(u'|')) EXPECT_EQ(c, QStringLiteral("1 none"));
    EXPECT_FALSE(v[3].isEmpty());
    for (const QString& b : v[3].split(u'|')) EXPECT_EQ(b, QStringLiteral("none"));
    EXPECT_TRUE(v[4].startsWith(QStringLiteral("0 "))) << v[4].toStdString();
    EXPECT_NE(v[4], QStringLiteral("0 0"));
}

// A period without sales: the combined charts show their icon over the
// message; the heat map only its message.
TEST_F(GraficosDosPaineis, PeriodoSemVendaMostraIconeNosGraficosCombinados) {
    const QStringList v = Avaliar(PaginaDashboard(),
                                  QStringLiteral("{empresa:\"LOJA\",ini:\"2026-04-01\",fim:\"2026-04-30\",preset:\"mes\",geradoEm:\"x\","
                                                 "resumo:{vl:0,qtd:0,itens:0,dias:0},horas:[],dias:[],tickets:[],mapa:[],semana:[],formas:[],canais:[],produtos:[],vendedores:[]}"),
                                  {
                                      "document.querySelectorAll('#horas svg.vazio-icone').length + '/' + document.querySelectorAll('#dias svg.vazio-icone').length",
                                      "document.getElementById('horas').textContent + '|' + document.getElementById('dias').textContent",
                                      "document.querySelectorAll('#mapa svg').length + '|' + document.getElementById('mapa').textContent",
                                      "document.querySelectorAll('#kpis svg.tendencia, #kpis [data-contando]').length",
                                  });
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0], "1/1");
    EXPECT_EQ(v[1], QString::fromUtf8("Nenhuma venda com horário registrado no período.|Sem movimento no período."));
    EXPECT_EQ(v[2], QString::fromUtf8("0|Sem movimento no período."));
    EXPECT_EQ(v[3], "0");
}
}  // namespace
