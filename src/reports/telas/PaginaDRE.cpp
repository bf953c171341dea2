#include "reports/telas/PaginaDRE.h"
#include "reports/telas/EntradaDosPaineis.h"

// Every element is filled through textContent: labels and descriptions come
// from registers fed by outside documents, never markup.
static const char* const kPagina = R"HTML(<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>DRE - Demonstração do Resultado</title>
<style>
:root{--fundo:#f4f6fa;--card:#fff;--texto:#1d2433;--suave:#6b7385;--borda:#e3e7ef;--azul:#2563eb;--ambar:#f5b301;--ciano:#22c3d6;--verde:#16a34a;--rosa:#e11d48;--cinza:#9aa3b2;--realce:#4f46e5}
[data-tema=escuro]{--fundo:#12151c;--card:#1b2030;--texto:#e7eaf1;--suave:#9aa3b2;--borda:#2b3245}
*{box-sizing:border-box}body{margin:0;font-family:"Segoe UI",Arial,sans-serif;background:var(--fundo);color:var(--texto);font-size:13px}
#carregando{position:fixed;inset:0;background:var(--fundo);display:flex;flex-direction:column;align-items:center;justify-content:center;z-index:9}
#carregando.oculto{display:none}.giro{width:38px;height:38px;border:4px solid var(--borda);border-top-color:var(--azul);border-radius:50%;animation:g 1s linear infinite}@keyframes g{to{transform:rotate(360deg)}}
header{position:sticky;top:0;background:var(--card);border-bottom:1px solid var(--borda);padding:8px 14px;display:flex;flex-wrap:wrap;gap:8px;align-items:center;z-index:5}
header h1{font-size:16px;margin:0 12px 0 0}.sub{color:var(--suave)}
.chip{border:1px solid var(--borda);background:var(--card);color:var(--texto);border-radius:14px;padding:3px 10px;cursor:pointer}.chip.on{background:var(--azul);color:#fff}
main{display:grid;grid-template-columns:repeat(3,1fr);gap:12px;padding:12px}.largo{grid-column:1/-1}
@media(max-width:1150px){main{grid-template-columns:repeat(2,1fr)}}@media(max-width:780px){main{grid-template-columns:1fr}}
.grafico{width:100%;height:auto;display:block}.grafico text{font-size:11px;fill:var(--suave)}.legenda{display:flex;gap:12px;margin-top:6px;color:var(--suave)}.legenda i{display:inline-block;width:10px;height:10px;border-radius:2px;margin-right:4px;vertical-align:middle}
.card{background:var(--card);border:1px solid var(--borda);border-radius:8px;padding:12px}.card h2{font-size:14px;margin:0 0 8px}
#kpis{display:grid;grid-template-columns:repeat(4,1fr);gap:12px}.kpi{border-radius:8px;padding:12px;color:#fff}.kpi .v{font-size:22px;font-weight:600}
.k0{background:var(--azul)}.k1{background:var(--ambar);color:#222}.k2{background:var(--ciano);color:#222}.k3{background:var(--verde)}.k3.neg{background:var(--rosa)}
.aviso{padding:8px 10px;border-radius:6px;margin-bottom:6px}.aviso.alerta{background:#fde2e4}.aviso.atencao{background:#fff3cd}.aviso.info{background:#dbeafe}[data-tema=escuro] .aviso{color:#111}
table{width:100%;border-collapse:collapse}td,th{padding:4px 6px;border-bottom:1px solid var(--borda)}td.n{text-align:right;white-space:nowrap}
tr.result td{font-weight:600}tr.fraco td{opacity:.5}tr.final.neg td{background:#fde2e4;color:#111}tr.oculta{display:none}.tri{cursor:pointer;display:inline-block;width:14px}
.pos{color:var(--verde)}.neg{color:var(--rosa)}.pill{font-size:11px;padding:1px 6px;border-radius:8px;background:var(--borda)}
div.barra{height:8px;background:var(--borda);border-radius:4px;overflow:hidden}div.barra i{display:block;height:100%;background:var(--azul)}
footer{padding:0 12px 16px;color:var(--suave)}
@media print{@page{size:A4 portrait;margin:12mm}#carregando,.chip,input,button,.tri{display:none!important}tr.oculta{display:table-row!important}.card,.kpi{break-inside:avoid;background:#fff!important;color:#000!important;border:1px solid #ccc}}
</style>
<script>try{document.documentElement.setAttribute("data-tema",localStorage.getItem("dashTema")||"claro")}catch(e){}</script>
</head><body>
<div id="carregando"><div class="giro"></div><p>Calculando o resultado do período...</p><p class="sub">lendo vendas, custos e despesas do banco</p></div>
<header><h1>Demonstração do Resultado</h1><span><span id="emp"></span> · <span id="reg"></span></span><span id="per" class="sub"></span><span id="perAnt" class="sub"></span>
<span><button class="chip on" data-p="mes">Este mês</button><button class="chip" data-p="mesant">Mês anterior</button><button class="chip" data-p="trim">Trimestre</button><button class="chip" data-p="ano">Este ano</button><button class="chip" data-p="anoant">Ano anterior</button></span>
<input type="date" id="di"> até <input type="date" id="df"><button id="aplicar">Aplicar</button><button id="tema" title="Alternar tema">◐</button><button id="imprimir" title="Imprimir">⎙</button></header>
<main><div id="kpis" class="largo"></div><div id="avisos" class="largo"></div>
<div class="card largo"><h2>Demonstração do Resultado <button id="expandir">Expandir tudo</button> <button id="recolher">Recolher</button></h2><table><thead><tr><th>Conta</th><th>Valor</th><th>vs anterior</th><th>% RB</th></tr></thead><tbody id="dre"></tbody></table></div>
<div class="card largo"><h2>Do faturamento ao resultado</h2><div id="cascata"></div></div>
<div class="card largo"><h2>Últimos 12 meses</h2><div id="evolucao"></div></div>
<div class="card"><h2>Margem por canal</h2><div id="margem"></div></div>
<div class="card"><h2>Receita por canal</h2><div id="canais"></div></div>
<div class="card"><h2>Cobertura fiscal</h2><div id="fiscal"></div></div>
<div class="card largo"><h2>Despesas por conta</h2><div id="despesas"></div></div>
<div class="card largo"><h2>Glossário</h2><dl>
<dt>DRE</dt><dd>Demonstração do Resultado do Exercício: mostra como a receita do período vira lucro ou prejuízo.</dd>
<dt>CMV</dt><dd>Custo das Mercadorias Vendidas: quanto custou o que foi vendido no período.</dd>
<dt>pp (pontos percentuais)</dt><dd>Diferença entre dois percentuais: de 30% para 32% são 2 pp.</dd>
<dt>IRPJ / CSLL</dt><dd>Imposto de renda e contribuição social sobre o lucro das empresas.</dd>
<dt>Regime de competência</dt><dd>Receita e despesa entram no período em que acontecem, não no do recebimento ou pagamento.</dd></dl></div>
</main><footer><ul id="rodape"></ul></footer>
<!--DADOS-->
<script>
var D={},abertas={};
function el(t,c,x){var e=document.createElement(t);if(c)e.className=c;if(x!=null)e.textContent=x;return e}
function limpa(id){var e=document.getElementById(id);while(e.firstChild)e.removeChild(e.firstChild);return e}
function br(v,c){return Number(v||0).toLocaleString("pt-BR",{minimumFractionDigits:c,maximumFractionDigits:c})}
function rs(v){v=Number(v||0);return(v<0?"-":"")+"R$ "+br(Math.abs(v),2)}
function pc(v){return br(v,1)+"%"}
function dt(s){return s?s.substr(8,2)+"/"+s.substr(5,2)+"/"+s.substr(0,4):""}
function enviar(o){try{if(window.chrome&&window.chrome.webview)window.chrome.webview.postMessage(JSON.stringify(o))}catch(e){}}
function pilula(a,b,ruimSubir){if(b==null)return null;if(Math.abs(b)<0.005){if(Math.abs(a)<0.005)return null;return el("span","pill "+(ruimSubir?"neg":"pos"),"novo")}
var p=(a-b)/Math.abs(b)*100;if(Math.abs(p)<0.05)return el("span","pill","= estável");var sobe=p>0;return el("span","pill "+((sobe!==!!ruimSubir)?"pos":"neg"),(sobe?"▲ ":"▼ ")+pc(Math.abs(p)))}
function pontos(a,b,ruimSubir){if(b==null)return null;var d=a-b;if(Math.abs(d)<0.05)return el("span","pill","= estável");var sobe=d>0;return el("span","pill "+((sobe!==!!ruimSubir)?"pos":"neg"),(sobe?"▲ ":"▼ ")+br(Math.abs(d),1)+" pp")}
function kpis(){var k=D.kpi||{},c=limpa("kpis"),tem=D.iniAnt!=null;
[["Faturamento",rs(k.faturamento),"Receita líquida "+rs(k.receitaLiquida),pilula(k.faturamento,k.antFaturamento)],
["CMV",pc(k.cmvPct),rs(k.cmv),pontos(k.cmvPct,k.antCmvPct,true)],
["Margem bruta",pc(k.margemBrutaPct),rs(k.lucroBruto),pontos(k.margemBrutaPct,k.antMargemPct)],
["Resultado líquido",pc(k.resultadoPct),rs(k.resultado),pilula(k.resultado,k.antResultado)]].forEach(function(x,i){
var b=el("div","kpi k"+i+(i==3&&k.resultado<0?" neg":""));b.appendChild(el("div","v",x[1]));b.appendChild(el("div","",x[0]));b.appendChild(el("div","sub",x[2]));
var f=el("div","");if(tem&&x[3]){f.appendChild(x[3]);f.appendChild(document.createTextNode(" vs período anterior"))}else f.textContent="sem período anterior";b.appendChild(f);c.appendChild(b)})}
function avisos(){var c=limpa("avisos");(D.avisos||[]).forEach(function(a){c.appendChild(el("div","aviso "+a.t,"● "+a.m))});c.style.display=(D.avisos||[]).length?"":"none"}
function filhos(id){return(D.dre||[]).some(function(l){return l.pai===id})}
function visivel(l){var p=l.pai;while(p){if(!abertas[p])return false;var pai=(D.dre||[]).filter(function(x){return x.id===p})[0];p=pai?pai.pai:""}return true}
function fechar(id){delete abertas[id];(D.dre||[]).forEach(function(l){if(l.pai===id)fechar(l.id)})}
function dre(){var t=limpa("dre");(D.dre||[]).forEach(function(l){var tr=el("tr",(l.cls==="result"?"result":"")+(l.cls!=="result"&&Math.abs(l.vl)<0.005?" fraco":"")+(l.id==="RES"?" final"+(l.vl<0?" neg":""):"")+(visivel(l)?"":" oculta"));
var td=el("td");td.style.paddingLeft=(6+l.nv*18)+"px";if(filhos(l.id)){var s=el("span","tri",abertas[l.id]?"▾":"▸");td.appendChild(s);tr.style.cursor="pointer";tr.onclick=(function(id){return function(){if(abertas[id])fechar(id);else abertas[id]=1;dre()}})(l.id)}
td.appendChild(document.createTextNode((l.sn<0?"(−) ":"")+l.rot));tr.appendChild(td);
var v=el("td","n"+(l.cls==="result"?(l.vl<0?" neg":" pos"):""),rs(l.sn<0?Math.abs(l.vl):l.vl));tr.appendChild(v);
var a=el("td","n");var p=l.ant==null?null:pilula(l.vl,l.ant,!(l.cls==="result"||l.sn>=0));if(p)a.appendChild(p);tr.appendChild(a);tr.appendChild(el("td","n",pc(l.av)));t.appendChild(tr)})}
function linha(id){var l=(D.dre||[]).filter(function(x){return x.id===id})[0];return l?Number(l.vl):0}
function curto(v){var a=Math.abs(v);return a>=1e6?"R$ "+br(a/1e6,2)+" mi":a>=1e4?"R$ "+br(a/1e3,1)+" mil":rs(a)}
var SVG="http://www.w3.org/2000/svg",cores={};
function cor(n){if(!(n in cores))cores[n]=getComputedStyle(document.documentElement).getPropertyValue("--"+n).trim();return cores[n]}
function sv(t,a,pai){var e=document.createElementNS(SVG,t);for(var k in a)e.setAttribute(k,a[k]);if(pai)pai.appendChild(e);return e}
function dica(e,t){var x=document.createElementNS(SVG,"title");x.textContent=t;e.appendChild(x)}
/* totals stand on zero, the steps float from the running total */
function cascata(){var c=limpa("cascata");if(!(linha("RB")>0)){c.textContent="Sem receita no período";return}
var passos=[["Receita bruta",linha("RB"),1],["Deduções",-linha("DED")],["Receita líquida",linha("RL"),1],["CMV",-linha("CMV")],["Lucro bruto",linha("LB"),1],["Despesas",-linha("DOP")],["Financeiro",linha("RF")],["IRPJ/CSLL",-linha("IRP")],["Resultado",linha("RES"),1]];
var acum=0,bar=[],lo=0,hi=0;passos.forEach(function(p){var a,b;if(p[2]){a=0;b=p[1];acum=p[1]}else{a=acum;b=acum+p[1];acum=b}bar.push([a,b]);lo=Math.min(lo,a,b);hi=Math.max(hi,a,b)});
var W=960,H=260,ml=10,mr=10,mt=26,mb=30,w=W-ml-mr,h=H-mt-mb,esc=function(v){return mt+h-(v-lo)/((hi-lo)||1)*h},cw=w/passos.length,g=sv("svg",{viewBox:"0 0 "+W+" "+H,"class":"grafico",id:"cascataSvg"},c);
sv("line",{x1:ml,x2:ml+w,y1:esc(0),y2:esc(0),stroke:cor("borda")},g);
passos.forEach(function(p,i){var a=bar[i][0],b=bar[i][1],x=ml+i*cw+cw*0.18,bw=cw*0.64,y=Math.min(esc(a),esc(b)),bh=Math.max(1,Math.abs(esc(a)-esc(b)));
var cc=p[2]?cor("realce"):Math.abs(p[1])<0.005?cor("cinza"):p[1]<0?cor("rosa"):cor("verde"),r=sv("rect",{x:x,y:y,width:bw,height:bh,fill:cc,"class":p[2]?"barra total":"barra passo"},g);dica(r,p[0]+": "+rs(p[1]));
if(!p[2]&&Math.abs(p[1])>=0.005)sv("text",{x:x+bw/2,y:y-6,"text-anchor":"middle","class":"valor"},g).textContent=(p[1]>0?"+":"−")+curto(p[1]);
sv("text",{x:x+bw/2,y:H-10,"text-anchor":"middle"},g).textContent=p[0];
if(i+1<passos.length)sv("line",{x1:x+bw,x2:ml+(i+1)*cw+cw*0.18,y1:esc(b),y2:esc(b),stroke:cor("suave"),"stroke-dasharray":"3 3","class":"conector"},g)})}
var meses=["jan","fev","mar","abr","mai","jun","jul","ago","set","out","nov","dez"];
function evolucao(){var c=limpa("evolucao"),e=D.evolucao||[];if(e.length<2||e.every(function(m){return Math.abs(m.v)<0.005&&Math.abs(m.r)<0.005})){c.textContent="Sem histórico para mostrar";return}
var W=960,H=250,ml=70,mr=10,mt=14,mb=28,w=W-ml-mr,h=H-mt-mb,hi=Math.max.apply(null,e.map(function(m){return Math.max(m.v,m.r,0)})),lo=Math.min.apply(null,e.map(function(m){return Math.min(m.v,m.r,0)}));if(!(hi>lo))hi=lo+1;
var esc=function(v){return mt+h-(v-lo)/(hi-lo)*h},cw=w/e.length,g=sv("svg",{viewBox:"0 0 "+W+" "+H,"class":"grafico",id:"evolucaoSvg"},c),pts=[];
sv("line",{x1:ml,x2:ml+w,y1:esc(0),y2:esc(0),stroke:cor("borda")},g);sv("text",{x:ml-6,y:esc(hi)+4,"text-anchor":"end"},g).textContent=curto(hi);
e.forEach(function(m,i){var rot=meses[Number(m.m.substr(5,2))-1]+"/"+m.m.substr(2,2),x=ml+i*cw,y0=esc(0),y1=esc(m.v),r=sv("rect",{x:x+cw*0.2,y:Math.min(y0,y1),width:cw*0.6,height:Math.max(1,Math.abs(y0-y1)),fill:cor("azul"),"class":"barra"},g);
dica(r,rot+" · receita "+rs(m.v)+" · resultado "+rs(m.r));sv("text",{x:x+cw/2,y:H-8,"text-anchor":"middle"},g).textContent=rot;pts.push([x+cw/2,esc(m.r),m.r])});
sv("polyline",{points:pts.map(function(p){return p[0].toFixed(1)+","+p[1].toFixed(1)}).join(" "),fill:"none",stroke:cor("verde"),"stroke-width":2,"class":"resultado"},g);
pts.forEach(function(p){sv("circle",{cx:p[0],cy:p[1],r:3.5,fill:p[2]<0?cor("rosa"):cor("verde"),"class":p[2]<0?"ponto negativo":"ponto"},g)});
var l=el("div","legenda");[["azul","Receita bruta"],["verde","Resultado do mês"]].forEach(function(x){var s=el("span","");var i=el("i","");i.style.background=cor(x[0]);s.appendChild(i);s.appendChild(document.createTextNode(x[1]));l.appendChild(s)});c.appendChild(l)}
function canais(){var m=limpa("margem"),c=limpa("canais"),cs=D.canais||[];var comCusto=cs.filter(function(x){return x.cmv!=null&&x.v>0});
if(!comCusto.length)m.textContent="Sem venda com custo no período";else{m.appendChild(el("div","sub","Venda menos CMV do canal, antes de deduções e despesas."));comCusto.forEach(function(x){var p=(x.v-x.cmv)*100/x.v;m.appendChild(el("div","",x.n+": "+pc(p)));var b=el("div","barra"),i=el("i");i.style.width=Math.max(0,Math.min(100,p))+"%";i.style.background=p<0?"var(--rosa)":p<15?"var(--ambar)":"var(--verde)";b.appendChild(i);m.appendChild(b);m.appendChild(el("div","sub","venda "+rs(x.v)+" · custo "+rs(x.cmv)))})}
var pos=cs.filter(function(x){return x.v>0}),max=Math.max.apply(null,pos.map(function(x){return x.v}).concat([0]));
if(!pos.length)c.textContent="Sem receita no período";else pos.forEach(function(x){c.appendChild(el("div","",x.n+": "+rs(x.v)));var b=el("div","barra"),i=el("i");i.style.width=x.v/max*100+"%";b.appendChild(i);c.appendChild(b);c.appendChild(el("div","sub",br(x.q,0)+" documento(s)"))})}
function fiscal(){var f=D.fiscal||{},c=limpa("fiscal"),k=D.kpi||{};c.appendChild(el("div","","Documentos autorizados: "+pc(f.cobertura)));var b=el("div","barra"),i=el("i");i.style.width=Math.min(100,f.cobertura||0)+"%";i.style.background=f.cobertura>=95?"var(--verde)":f.cobertura>=70?"var(--ambar)":"var(--rosa)";b.appendChild(i);c.appendChild(b);
c.appendChild(el("div","sub",rs(f.total)+" de "+rs(k.faturamento)+" faturados"));[["NFC-e",f.vNfce,f.qNfce],["NF-e 55",f.vNfe,f.qNfe]].forEach(function(x){c.appendChild(el("div","",x[0]+": "+rs(x[1])));var b=el("div","barra"),i=el("i");i.style.width=(f.total>0?x[1]/f.total*100:0)+"%";b.appendChild(i);c.appendChild(b);c.appendChild(el("div","sub",br(x[2],0)+" nota(s)"))})}
var ordem=["DOP","DFI","DED","IRP","RFI","SEM"],nomes={DOP:"Despesas operacionais",DFI:"Despesas financeiras",DED:"Tributos sobre vendas",IRP:"IRPJ / CSLL",RFI:"Receitas financeiras",SEM:"Sem classificação (fora da DRE)"};
function despesas(){var c=limpa("despesas"),d=(D.despesas||[]).slice();if(!d.length){c.textContent="Nenhuma despesa lançada no período";return}
d.sort(function(a,b){return ordem.indexOf(a.g)-ordem.indexOf(b.g)||b.v-a.v});var max=Math.max.apply(null,d.map(function(x){return Math.abs(x.v)})),g=null;
d.forEach(function(x){if(x.g!==g){g=x.g;c.appendChild(el("h3","",nomes[g]||g))}c.appendChild(el("div","",x.n+": "+rs(x.v)));var b=el("div","barra"),i=el("i");i.style.width=(max>0?Math.abs(x.v)/max*100:0)+"%";b.appendChild(i);c.appendChild(b);c.appendChild(el("div","sub",x.q+" título(s)"+(x.s?" · "+x.s.toLowerCase():"")))})}
function rodape(){var c=limpa("rodape"),q=D.qualidade||{};["Regime de competência: a despesa entra no período em que foi incorrida (data do título), não no do pagamento.",
"CMV apurado sobre "+br(q.itens,0)+" itens; "+br(q.itensSemCusto,0)+" sem custo cadastrado ("+rs(q.receitaSemCusto)+" de receita).",
q.icmsSt>0?"ICMS-ST de "+rs(q.icmsSt)+" NÃO foi deduzido: é tributo retido de terceiro e não compõe receita bruta nem dedução dela.":null,
"Contas do plano marcadas como patrimoniais ou de movimento de caixa (compra de mercadoria, transferência, abertura de caixa, sangria, fornecedores) ficam fora por definição: ou já entram pelo CMV, ou não são conta de resultado.",
"Estrutura conforme a Lei 6.404/76, art. 187."].forEach(function(t){if(t)c.appendChild(el("li","",t))})}
function aplicarDados(d){D=d||{};document.getElementById("emp").textContent=D.empresa||"";document.getElementById("reg").textContent=D.regime||"";
document.getElementById("per").textContent=dt(D.ini)+" a "+dt(D.fim);document.getElementById("perAnt").textContent=D.iniAnt?"· comparado a "+dt(D.iniAnt)+" – "+dt(D.fimAnt):"";
document.getElementById("di").value=D.ini||"";document.getElementById("df").value=D.fim||"";
kpis();avisos();dre();cascata();evolucao();canais();fiscal();despesas();rodape();document.getElementById("carregando").className="oculto"}
function mostrarCarregando(){document.getElementById("carregando").className=""}
Array.prototype.forEach.call(document.querySelectorAll(".chip"),function(b){b.onclick=function(){Array.prototype.forEach.call(document.querySelectorAll(".chip"),function(x){x.classList.remove("on")});b.classList.add("on");enviar({acao:"periodo",preset:b.getAttribute("data-p")})}});
document.getElementById("aplicar").onclick=function(){var i=document.getElementById("di").value,f=document.getElementById("df").value;if(!i||!f)return;Array.prototype.forEach.call(document.querySelectorAll(".chip"),function(x){x.classList.remove("on")});enviar({acao:"periodo",preset:"livre",ini:i,fim:f})};
document.getElementById("expandir").onclick=function(){(D.dre||[]).forEach(function(l){if(filhos(l.id))abertas[l.id]=1});dre()};
document.getElementById("recolher").onclick=function(){abertas={};dre()};
document.getElementById("tema").onclick=function(){var r=document.documentElement,t=r.getAttribute("data-tema")==="escuro"?"claro":"escuro";r.setAttribute("data-tema",t);try{localStorage.setItem("dashTema",t)}catch(e){}cores={};if(D.dre)aplicarDados(D)};
document.getElementById("imprimir").onclick=function(){window.print()};
if(window.__DADOS__)aplicarDados(window.__DADOS__);
</script></body></html>
)HTML";

QString PaginaDRE() { return ComEntradaDosPaineis(QString::fromUtf8(kPagina)); }
