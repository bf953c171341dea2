#include "reports/telas/PaginaCurvaABC.h"
#include "reports/telas/EntradaDosPaineis.h"

// Every element is filled through textContent: descriptions come from
// registers fed by outside documents, never markup.
static const char* const kPagina = R"HTML(<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Curva ABC - Giro, Margem e Estoque</title>
<style>
:root{--fundo:#f4f6fa;--card:#fff;--texto:#1d2433;--suave:#6b7385;--borda:#e3e7ef;--A:#198754;--B:#0d6efd;--C:#ffc107;--D:#6c757d;--rosa:#e11d48}
[data-tema=escuro]{--fundo:#12151c;--card:#1b2030;--texto:#e7eaf1;--suave:#9aa3b2;--borda:#2b3245;--A:#75b798;--B:#6ea8fe;--C:#ffda6a;--D:#adb5bd}
*{box-sizing:border-box}body{margin:0;font-family:"Segoe UI",Arial,sans-serif;background:var(--fundo);color:var(--texto);font-size:13px}
#carregando{position:fixed;inset:0;background:var(--fundo);display:flex;align-items:center;justify-content:center;z-index:9}#carregando.oculto{display:none}
header{position:sticky;top:0;background:var(--card);border-bottom:1px solid var(--borda);padding:8px 14px;display:flex;flex-wrap:wrap;gap:6px;align-items:center;z-index:5}
header h1{font-size:16px;margin:0 10px 0 0}.chip{border:1px solid var(--borda);background:var(--card);color:var(--texto);border-radius:14px;padding:3px 10px;cursor:pointer}.chip.on{background:var(--B);color:#fff}
main{display:grid;grid-template-columns:repeat(2,1fr);gap:12px;padding:12px}.largo{grid-column:1/-1}@media(max-width:900px){main{grid-template-columns:1fr}}
.card{background:var(--card);border:1px solid var(--borda);border-radius:8px;padding:12px}.card h2{font-size:14px;margin:0 0 8px}
#kpis{display:grid;grid-template-columns:repeat(5,1fr);gap:10px}.kpi{background:var(--card);border:1px solid var(--borda);border-radius:8px;padding:10px}.kpi .v{font-size:20px;font-weight:600}
table{width:100%;border-collapse:collapse}td,th{padding:4px 6px;border-bottom:1px solid var(--borda);text-align:left}td.n{text-align:right}
.k{display:inline-block;min-width:18px;text-align:center;border-radius:4px;color:#fff;font-weight:600}.kA{background:var(--A)}.kB{background:var(--B)}.kC{background:var(--C);color:#222}.kD{background:var(--D)}
div.barra{height:10px;background:var(--borda);border-radius:4px;overflow:hidden}div.barra i{display:block;height:100%}
.grafico{width:100%;height:auto;display:block}.grafico text{font-size:11px;fill:var(--suave)}.legenda{display:flex;flex-wrap:wrap;gap:12px;margin-top:6px;color:var(--suave)}.legenda i{display:inline-block;width:10px;height:10px;border-radius:2px;margin-right:4px;vertical-align:middle}
.alto{color:var(--rosa)}.sub{color:var(--suave)}button.mini{font-size:11px;padding:1px 6px}
</style>
<script>try{document.documentElement.setAttribute("data-tema",localStorage.getItem("dashTema")||"claro")}catch(e){}</script>
</head><body>
<div id="carregando"><p>Montando a curva ABC...</p></div>
<header><h1>Curva ABC</h1><span id="emp"></span><span id="per" class="sub"></span>
<span><button class="chip on" data-p="mes">Este mês</button><button class="chip" data-p="mesant">Mês anterior</button><button class="chip" data-p="trim">Trimestre</button><button class="chip" data-p="sem">Semestre</button><button class="chip" data-p="ano">Este ano</button></span>
<input type="date" id="di"> até <input type="date" id="df">
<select id="base"><option value="fat">Faturamento</option><option value="mrg">Margem</option><option value="qtd">Quantidade</option></select>
<select id="selEmp"></select><select id="selGrupo"></select><select id="selMarca"></select><select id="selForn"></select>
<label>Alvo <input id="alvo" type="number" min="1" style="width:56px"> dias</label><label><input id="estoque" type="checkbox"> só com estoque</label>
<button id="aplicar">Aplicar</button><button id="tema" title="Alternar tema">◐</button><button id="imprimir" title="Imprimir">⎙</button></header>
<main><div id="kpis" class="largo"></div>
<div class="card"><h2>Classes</h2><table><thead><tr><th>Classe</th><th>Itens</th><th>Qtd</th><th>Valor</th><th>Margem</th><th>Capital</th><th>Cobertura</th></tr></thead><tbody id="classes"></tbody></table></div>
<div class="card"><h2>Alertas</h2><div id="alertas"></div></div>
<div class="card largo"><h2>Pareto — onde estão os 80%</h2><p id="paretoDica" class="sub"></p><div id="pareto"></div></div>
<div class="card"><h2>Mix: SKUs x faturamento</h2><div id="mix"></div></div>
<div class="card largo"><h2>Sugestão de compra</h2><button id="previaTodos">Prévia de todos</button><div id="compras"></div></div>
<div class="card largo"><h2>Produtos <select id="filtroClasse"><option value="">todas as classes</option><option>A</option><option>B</option><option>C</option><option>D</option></select></h2>
<table><thead><tr><th>Cl.</th><th>Produto</th><th>Qtd</th><th>Valor</th><th>Margem</th><th>Estoque</th><th>Cobertura</th><th>Sugestão</th><th></th></tr></thead><tbody id="itens"></tbody></table><p id="mostrados" class="sub"></p></div>
<div class="card largo" id="cardGrade" style="display:none"><h2>Grade do produto <span id="gradeProd"></span></h2><table><thead><tr><th>Tamanho</th><th>Cor</th><th>Código de barras</th><th>Saldo</th><th>Vendido</th><th>Valor</th></tr></thead><tbody id="grade"></tbody></table></div>
<div class="card largo"><h2>Glossário</h2><p>Classe A: produtos que somam até 80% do critério; B: até 95%; C: o restante; D (sem giro): com estoque e sem resultado no período. Cobertura: dias de estoque no ritmo de venda do período.</p></div>
</main>
<!--DADOS-->
<script>
var D={},preset="mes";
function el(t,c,x){var e=document.createElement(t);if(c)e.className=c;if(x!=null)e.textContent=x;return e}
function limpa(id){var e=document.getElementById(id);while(e.firstChild)e.removeChild(e.firstChild);return e}
function br(v,c){return Number(v||0).toLocaleString("pt-BR",{minimumFractionDigits:c,maximumFractionDigits:c})}
function rs(v){v=Number(v||0);return(v<0?"-":"")+"R$ "+br(Math.abs(v),2)}
function dt(s){return s?s.substr(8,2)+"/"+s.substr(5,2)+"/"+s.substr(0,4):""}
function cob(v){return v<0?"—":br(v,0)+" d"}
function enviar(o){try{if(window.chrome&&window.chrome.webview){window.chrome.webview.postMessage(JSON.stringify(o));return true}}catch(e){}return false}
function letra(k){return el("span","k k"+k,k)}
function opcoes(id,lista,todos,atual){var s=limpa(id);s.appendChild(el("option","",todos)).value="0";(lista||[]).forEach(function(o){var x=el("option","",o.n);x.value=String(o.c);s.appendChild(x)});s.value=String(atual||0)}
function kpis(){var t=D.tot||{},c=limpa("kpis");[["Faturamento",rs(t.fat)],["Margem",rs(t.mrg)+" ("+br(t.mp,1)+"%)"],["Produtos com giro",br(t.sku,0)],["Sem giro",br(t.semGiro,0)],["Capital parado (C+D)",rs(t.capParado)]].forEach(function(x){var b=el("div","kpi");b.appendChild(el("div","v",x[1]));b.appendChild(el("div","sub",x[0]));c.appendChild(b)})}
function classes(){var c=limpa("classes");(D.classes||[]).forEach(function(k){var tr=el("tr");var td=el("td");td.appendChild(letra(k.k));tr.appendChild(td);[br(k.sku,0),br(k.q,2),rs(k.v),rs(k.mg),rs(k.cp),cob(k.cb)].forEach(function(x){tr.appendChild(el("td","n",x))});c.appendChild(tr)})}
var nomesAlerta={ruptura:"Ruptura em curva A",critico:"Estoque crítico",negativa:"Venda abaixo do custo",parado:"Estoque parado",excesso:"Excesso de estoque",semcusto:"Venda sem custo"};
function alertas(){var c=limpa("alertas"),a=D.alertas||[];if(!a.length){c.textContent="Nenhum alerta no período";return}a.forEach(function(x){c.appendChild(el("div",x.t,(nomesAlerta[x.f]||x.f)+": "+br(x.n,0)+" produto(s) · "+rs(x.v)))})}
var cores={};
function cor(n){if(!(n in cores))cores[n]=getComputedStyle(document.documentElement).getPropertyValue("--"+n).trim();return cores[n]}
var SVG="http://www.w3.org/2000/svg";
function sv(t,a,pai){var e=document.createElementNS(SVG,t);for(var k in a)e.setAttribute(k,a[k]);if(pai)pai.appendChild(e);return e}
function dica(e,t){var x=document.createElementNS(SVG,"title");x.textContent=t;e.appendChild(x)}
function curto(v){v=Number(v||0);var a=Math.abs(v),s=v<0?"-":"";if(a>=1e6)return s+"R$ "+br(a/1e6,1)+" mi";if(a>=1e3)return s+"R$ "+br(a/1e3,1)+" mil";return s+"R$ "+br(a,0)}
var nomesBase={fat:"Faturamento",mrg:"Margem",qtd:"Quantidade"};
function legenda(c,itens){var l=el("div","legenda");itens.forEach(function(x){var s=el("span","");var i=el("i","");i.style.background=x[0];s.appendChild(i);s.appendChild(document.createTextNode(x[1]));l.appendChild(s)});c.appendChild(l)}
function pareto(){var c=limpa("pareto"),p=D.pareto||[],t=D.tot||{},dc=document.getElementById("paretoDica");dc.textContent="";if(!p.length){c.textContent="Sem venda no período";return}
var W=1180,H=310,mt=26,mb=34,ml=72,mr=52,w=W-ml-mr,h=H-mt-mb,max=Math.max.apply(null,p.map(function(x){return x.v}))||1,qtd=D.base==="qtd";
var g=sv("svg",{viewBox:"0 0 "+W+" "+H,"class":"grafico",id:"paretoSvg"},c);
[0,25,50,75,100].forEach(function(q){var y=mt+h-h*q/100;sv("line",{x1:ml,x2:ml+w,y1:y,y2:y,stroke:cor("borda"),"class":"grade"},g);sv("text",{x:ml+w+6,y:y+4},g).textContent=q+"%"});
sv("text",{x:ml-6,y:mt+4,"text-anchor":"end","class":"eixo"},g).textContent=qtd?br(max,0):curto(max);
var bw=w/p.length,pts=[];p.forEach(function(x,i){var bh=Math.max(1,x.v/max*h),b=sv("rect",{x:ml+i*bw+bw*0.1,y:mt+h-bh,width:Math.max(1,bw*0.8),height:bh,fill:cor(x.k),"class":"barra"},g);
dica(b,(x.n===1&&x.d!=null?x.d:x.n+" produtos")+"\n"+(qtd?br(x.v,0):curto(x.v))+"\nacumulado "+br(x.a,1)+"%");pts.push((ml+i*bw+bw/2).toFixed(1)+","+(mt+h-h*Math.min(100,Math.max(0,x.a))/100).toFixed(1))});
sv("polyline",{points:pts.join(" "),fill:"none",stroke:cor("texto"),"stroke-width":2,"class":"acumulado"},g);
[[D.corteA,"fim da Curva A"],[D.corteB,"fim da Curva B"]].forEach(function(k){if(k[0]==null)return;var y=mt+h-h*k[0]/100,r=k[0]+"% — "+k[1];
sv("line",{x1:ml,x2:ml+w,y1:y,y2:y,stroke:cor("suave"),"stroke-dasharray":"6 4","class":"corte"},g);sv("rect",{x:ml+6,y:y-14,width:r.length*6.2+8,height:14,fill:cor("card")},g);sv("text",{x:ml+10,y:y-3,"class":"corte"},g).textContent=r});
var n=el("div","sub","produtos em ordem de "+(nomesBase[D.base]||"Faturamento").toLowerCase()+" (1º → "+br(t.sku,0)+"º)");c.appendChild(n);
legenda(c,[[cor("A"),"Curva A"],[cor("B"),"Curva B"],[cor("C"),"Curva C"],[cor("texto"),"% acumulado"]]);
if(p.length<t.sku)dc.textContent="cada barra agrupa "+Math.ceil(t.sku/p.length)+" posições vizinhas"}
function arco(g,r,larg,a0,a1,c){var cx=130,cy=130;if(a1-a0>=359.99){return sv("circle",{cx:cx,cy:cy,r:r,fill:"none",stroke:c,"stroke-width":larg},g)}
var p=function(a){var t=(a-90)*Math.PI/180;return(cx+r*Math.cos(t)).toFixed(2)+" "+(cy+r*Math.sin(t)).toFixed(2)};
return sv("path",{d:"M "+p(a0)+" A "+r+" "+r+" 0 "+(a1-a0>180?1:0)+" 1 "+p(a1),fill:"none",stroke:c,"stroke-width":larg,"class":"fatia"},g)}
function anel(g,r,larg,nome,valor,fmt){var ks=(D.classes||[]).filter(function(k){return k.k!=="D"}),tot=ks.reduce(function(a,k){return a+Math.max(0,valor(k))},0);
if(!(tot>0)){arco(g,r,larg,0,360,cor("D"));return}var a=0;ks.forEach(function(k){var v=Math.max(0,valor(k));if(!(v>0))return;var ang=v/tot*360,a0=a,a1=a+ang;a=a1;if(ang>1.2){a0+=0.6;a1-=0.6}
dica(arco(g,r,larg,a0,Math.min(a1,a0+359.99),cor(k.k)),"Classe "+k.k+" · "+nome+": "+fmt(v)+" ("+br(v/tot*100,1)+"%)")})}
function mix(){var c=limpa("mix"),ks=(D.classes||[]).filter(function(k){return k.k!=="D"});if(!ks.some(function(k){return k.sku>0})){c.textContent="Sem dados no período";return}
var g=sv("svg",{viewBox:"0 0 260 260",width:260,height:260,id:"mixSvg"},c),sku=ks.reduce(function(a,k){return a+k.sku},0),fat=ks.reduce(function(a,k){return a+Math.max(0,k.v)},0);
anel(g,118,26,"faturamento",function(k){return k.v},rs);anel(g,84,22,"SKUs",function(k){return k.sku},function(v){return br(v,0)+" itens"});
sv("text",{x:130,y:128,"text-anchor":"middle","font-size":"22","font-weight":"600",fill:cor("texto"),"class":"total"},g).textContent=br(sku,0);sv("text",{x:130,y:148,"text-anchor":"middle"},g).textContent="SKUs";
var l=el("div","legenda");l.appendChild(el("span","","externo: faturamento"));l.appendChild(el("span","","interno: SKUs"));c.appendChild(l);
legenda(c,ks.map(function(k){return[cor(k.k),"Classe "+k.k+": "+br(fat>0?Math.max(0,k.v)/fat*100:0,1)+"% · "+br(k.sku,0)+" SKU"]}))}
function compras(){var c=limpa("compras"),g=D.compras||[];if(!g.length){c.textContent="Nenhum item de curva A ou B abaixo do alvo de cobertura";return}
g.forEach(function(f){var h=el("div","");h.appendChild(el("b","",f.f));h.appendChild(document.createTextNode(" · "+f.n+" item(ns) · "+rs(f.t)+(f.nsc?" · "+f.nsc+" sem custo":"")+" "));var b=el("button","mini","Prévia");b.onclick=function(){enviar({acao:"previa",forn:f.fc})};h.appendChild(b);c.appendChild(h)})}
function itens(){var c=limpa("itens"),k=document.getElementById("filtroClasse").value,n=0;(D.itens||[]).forEach(function(x){if(k&&x.k!==k)return;n++;var tr=el("tr");var td=el("td");td.appendChild(letra(x.k));tr.appendChild(td);
var d=el("td","",x.d);if(x.sc)d.appendChild(el("span","sub"," (sem custo)"));tr.appendChild(d);[br(x.q,2),rs(x.v),rs(x.mg),br(x.e,2),cob(x.cb),x.sg>0?br(x.sg,0):""].forEach(function(v){tr.appendChild(el("td","n",v))});
var a=el("td");[["Kardex",function(){enviar({acao:"produto",id:x.i,modo:"kardex"})}],["Cadastro",function(){enviar({acao:"produto",id:x.i,modo:"cadastro"})}]].forEach(function(b){var e=el("button","mini",b[0]);e.onclick=b[1];a.appendChild(e)});
if(x.gr){var g=el("button","mini","Grade");g.onclick=function(){document.getElementById("gradeProd").textContent=x.d;enviar({acao:"grade",id:x.i})};a.appendChild(g)}tr.appendChild(a);c.appendChild(tr)});
var q=D.qualidade||{};document.getElementById("mostrados").textContent=n+" de "+br(q.total,0)+" produtos na lista (mostrados até "+br(q.mostrados,0)+")"}
function receberGrade(id,linhas){var c=limpa("grade");document.getElementById("cardGrade").style.display="";if(!linhas.length){var tr=el("tr");tr.appendChild(el("td","","Produto sem grade cadastrada")).colSpan=6;c.appendChild(tr);return}
linhas.forEach(function(l){var tr=el("tr");[l.t,l.c,l.b,br(l.s,2),br(l.vd,2),rs(l.v)].forEach(function(v,i){tr.appendChild(el("td",i>2?"n":"",v))});c.appendChild(tr)})}
function aplicarDados(d){D=d||{};document.getElementById("emp").textContent=D.empresa||"";document.getElementById("per").textContent=dt(D.ini)+" a "+dt(D.fim)+" · "+(D.dias||0)+" dias";
document.getElementById("di").value=D.ini||"";document.getElementById("df").value=D.fim||"";document.getElementById("base").value=D.base||"fat";document.getElementById("alvo").value=D.alvo||30;
var f=D.filtros||{},o=D.opcoes||{};document.getElementById("estoque").checked=f.estoque===1;opcoes("selEmp",o.empresas,"Todas as empresas",D.emp);opcoes("selGrupo",o.grupos,"Todos os grupos",f.grupo);opcoes("selMarca",o.marcas,"Todas as marcas",f.marca);opcoes("selForn",o.fornecedores,"Todos os fornecedores",f.forn);
kpis();classes();alertas();pareto();mix();compras();itens();document.getElementById("carregando").className="oculto"}
function mostrarCarregando(){document.getElementById("carregando").className=""}
function filtro(p,i,f){var m={acao:"filtro",base:document.getElementById("base").value,emp:Number(document.getElementById("selEmp").value||0),grupo:Number(document.getElementById("selGrupo").value||0),marca:Number(document.getElementById("selMarca").value||0),forn:Number(document.getElementById("selForn").value||0),alvo:Number(document.getElementById("alvo").value||30),estoque:document.getElementById("estoque").checked?1:0};
if(p){m.preset=p;if(p==="livre"){m.ini=i;m.fim=f}}if(enviar(m))mostrarCarregando()}
Array.prototype.forEach.call(document.querySelectorAll(".chip"),function(b){b.onclick=function(){Array.prototype.forEach.call(document.querySelectorAll(".chip"),function(x){x.classList.remove("on")});b.classList.add("on");filtro(b.getAttribute("data-p"))}});
document.getElementById("aplicar").onclick=function(){var i=document.getElementById("di").value,f=document.getElementById("df").value;if(i&&f){Array.prototype.forEach.call(document.querySelectorAll(".chip"),function(x){x.classList.remove("on")});filtro("livre",i,f)}else filtro("")};
document.getElementById("previaTodos").onclick=function(){enviar({acao:"previa"})};
document.getElementById("filtroClasse").onchange=itens;
document.getElementById("tema").onclick=function(){var r=document.documentElement,t=r.getAttribute("data-tema")==="escuro"?"claro":"escuro";r.setAttribute("data-tema",t);try{localStorage.setItem("dashTema",t)}catch(e){}cores={};if(D.tot){pareto();mix()}};
document.getElementById("imprimir").onclick=function(){window.print()};
if(window.__DADOS__)aplicarDados(window.__DADOS__);
</script></body></html>
)HTML";

QString PaginaCurvaABC() { return ComEntradaDosPaineis(QString::fromUtf8(kPagina)); }
