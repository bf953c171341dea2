#include "reports/telas/FrmDashboard.h"
#include "reports/telas/EntradaDosPaineis.h"

// Every text from the data is placed as text: product descriptions arrive
// from suppliers' XML with "<" and "&".
static const char* const kPagina = R"HTML(<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Ticket Médio por Horário</title>
<style>
:root{--destaque:#0d6efd;--verde:#198754;--violeta:#6f42c1;--ambar:#b98900;--azul:#0dcaf0;--fundo:#f4f6f9;--card:#ffffff;--texto:#212529;--suave:#6c757d;--borda:#dee2e6;--trilho:#e9ecef;--calor-a:#cfe2ff;--calor-b:#0a3d8f;--celula-vazia:#f1f3f5}
[data-tema=escuro]{--destaque:#6ea8fe;--verde:#75b798;--violeta:#a98eda;--ambar:#ffda6a;--azul:#6edff6;--fundo:#1a1d20;--card:#212529;--texto:#e9ecef;--suave:#adb5bd;--borda:#343a40;--trilho:#343a40;--calor-a:#1e3a5f;--calor-b:#9ec5fe;--celula-vazia:#2b3035}
*{box-sizing:border-box}body{margin:0;font-family:"Segoe UI",Arial,sans-serif;background:var(--fundo);color:var(--texto);font-size:13px}
#carregando{position:fixed;inset:0;background:var(--fundo);display:flex;flex-direction:column;align-items:center;justify-content:center;z-index:9}#carregando.oculto{display:none}
body.carregando main{opacity:.4;pointer-events:none}
header{position:sticky;top:0;background:var(--card);border-bottom:1px solid var(--borda);padding:8px 14px;display:flex;flex-wrap:wrap;gap:6px;align-items:center;z-index:5}
header h1{font-size:16px;margin:0}.sub{color:var(--suave)}.preset,.metrica{border:1px solid var(--borda);background:var(--card);color:var(--texto);border-radius:14px;padding:3px 10px;cursor:pointer}.preset.on,.metrica.on{background:var(--destaque);color:#fff}.metricas{display:flex;gap:6px;margin-bottom:6px}
main{display:grid;grid-template-columns:repeat(3,1fr);gap:12px;padding:12px}.largo{grid-column:1/-1}.duplo{grid-column:span 2}@media(max-width:900px){main{grid-template-columns:1fr}.duplo{grid-column:auto}}
.card{background:var(--card);border:1px solid var(--borda);border-radius:8px;padding:12px}.card h2{font-size:14px;margin:0}.card p{margin:2px 0 8px;color:var(--suave)}
#kpis{display:grid;grid-template-columns:2fr repeat(4,1fr);gap:10px}.kpi{background:var(--card);border:1px solid var(--borda);border-radius:8px;padding:10px;border-top:4px solid var(--destaque)}.kpi .v{font-size:20px;font-weight:600}.kpi svg.tendencia{display:block;width:100%;height:28px;margin-top:4px}.vazio{text-align:center;padding:24px 0;color:var(--suave)}.vazio svg{display:block;margin:0 auto 6px;width:48px;height:48px}
div.barra{height:10px;background:var(--trilho);border-radius:4px;overflow:hidden}div.barra i{display:block;height:100%;background:var(--destaque)}
.grafico{width:100%;height:auto;display:block}.grafico text{font-size:11px;fill:var(--suave)}.destaques{display:flex;flex-wrap:wrap;gap:16px;margin-top:8px}.linha{margin:6px 0}.cols{display:flex;align-items:flex-end;gap:2px;height:140px}.cols div{flex:1;background:var(--violeta);min-height:2px}
footer{display:flex;justify-content:space-between;padding:0 12px 12px;color:var(--suave)}
@media print{@page{size:A4 landscape;margin:10mm}header,.dica{display:none!important}.card,.kpi{break-inside:avoid}}
</style>
<script>try{document.documentElement.setAttribute("data-tema",localStorage.getItem("dashTema")||"claro")}catch(e){}</script>
</head><body>
<div id="carregando"><p>Calculando o ticket médio do período...</p><p class="sub">lendo as vendas do banco</p></div>
<header><div><h1>Ticket Médio por Horário</h1><div class="sub"><span id="emp"></span> · <span id="per"></span></div></div>
<button class="preset" data-p="hoje">Hoje</button><button class="preset" data-p="ontem">Ontem</button><button class="preset" data-p="7d">7 dias</button><button class="preset" data-p="30d">30 dias</button><button class="preset" data-p="mes">Este mês</button><button class="preset" data-p="mesant">Mês anterior</button><button class="preset" data-p="livre">Personalizado</button>
<span id="livre" style="display:none"><input type="date" id="di" title="Data inicial"> <input type="date" id="df" title="Data final"> <button id="aplicar">Aplicar</button></span>
<button id="tema" title="Alternar entre o tema claro e o escuro">☾</button><button id="atualizar" title="Recarregar os dados (F5)">Atualizar</button><button id="imprimir" title="Imprimir o painel (F8)">Imprimir</button><button id="sair" title="Fechar o painel (Esc)">Sair</button></header>
<main><div id="kpis" class="largo"></div>
<div class="card largo"><h2>Ticket médio ao longo do dia</h2><p>Barra = quantos atendimentos naquela hora &nbsp;&middot;&nbsp; Linha = quanto cada atendimento rendeu</p><div id="horas"></div></div>
<div class="card duplo"><h2>Mapa de calor: hora &times; dia da semana</h2><p>Onde a loja realmente enche &mdash; e onde a hora extra não se paga</p><div id="mapa"></div></div>
<div class="card"><h2>Ticket médio por dia da semana</h2><p>A barra compara o ticket; o rodapé mostra o volume</p><div id="semana"></div></div>
<div class="card largo"><h2>Evolução diária</h2><p>Barra = faturamento do dia &nbsp;&middot;&nbsp; Linha = ticket médio do dia</p><div id="dias"></div></div>
<div class="card"><h2>Distribuição dos tickets</h2><p>Quantas vendas caem em cada faixa de valor</p><div id="dist"></div></div>
<div class="card"><h2>Formas de pagamento</h2><p>Participação no valor recebido e ticket médio de cada forma</p><div id="formas"></div></div>
<div class="card"><h2>Canal de venda</h2><p>Por onde a venda entrou no sistema</p><div id="canais"></div></div>
<div class="card duplo"><h2>Produtos que puxam o faturamento</h2><p>Ordenado por valor vendido; o percentual é a presença nos atendimentos</p><div id="produtos"></div></div>
<div class="card"><h2>Ticket médio por vendedor</h2><p>A barra compara o valor vendido</p><div id="vendedores"></div></div>
</main><footer><span id="gerado"></span><span class="dica">Somente vendas finalizadas &nbsp;&middot;&nbsp; F5 atualiza &nbsp;&middot;&nbsp; F8 imprime &nbsp;&middot;&nbsp; Esc fecha</span></footer>
<!--DADOS-->
<script>
var D={},dias=["Dom","Seg","Ter","Qua","Qui","Sex","Sáb"];
function el(t,c,x){var e=document.createElement(t);if(c)e.className=c;if(x!=null)e.textContent=x;return e}
function limpa(id){var e=document.getElementById(id);while(e.firstChild)e.removeChild(e.firstChild);return e}
function rs(v){return Number(v||0).toLocaleString("pt-BR",{style:"currency",currency:"BRL"})}
function br(v,c){return Number(v||0).toLocaleString("pt-BR",{minimumFractionDigits:c||0,maximumFractionDigits:c||0})}
function dt(s){return s?s.substr(8,2)+"/"+s.substr(5,2)+"/"+s.substr(0,4):""}
function tk(v,q){return q?v/q:0}
function enviar(o){try{if(window.chrome&&window.chrome.webview){window.chrome.webview.postMessage(JSON.stringify(o));return true}}catch(e){}return false}
function pedir(o){document.body.classList.add("carregando");if(!enviar(o))document.body.classList.remove("carregando")}
function vazio(c,t){c.appendChild(el("div","sub",t))}
/* the combined charts show a chart icon over their empty message */
function vazioGrafico(c,t){var b=el("div","vazio"),g=sv("svg",{viewBox:"0 0 48 48","class":"vazio-icone","aria-hidden":"true"},b);sv("path",{d:"M6 42h36",stroke:cor("suave"),"stroke-width":2,fill:"none"},g);
[[10,26,6,16],[20,18,6,24],[30,30,6,12]].forEach(function(r){sv("rect",{x:r[0],y:r[1],width:r[2],height:r[3],rx:1,fill:"none",stroke:cor("suave"),"stroke-width":2,"stroke-dasharray":"3 2"},g)});b.appendChild(el("div","",t));c.appendChild(b)}
function lista(id,itens,vazioTxt,detalhe){var c=limpa(id);if(!itens.length){vazio(c,vazioTxt);return}var max=Math.max.apply(null,itens.map(function(x){return x.v}))||1;
itens.forEach(function(x){var l=el("div","linha");l.appendChild(el("div","",x.n+" · "+rs(x.v)));var b=el("div","barra"),i=el("i");i.style.width=Math.max(0,x.v/max*100)+"%";b.appendChild(i);l.appendChild(b);l.appendChild(el("div","sub",detalhe(x)));c.appendChild(l)})}
function comparar(a,b){if(!(b>0))return"sem base anterior";var p=(a-b)/b*100;if(Math.abs(p)<0.05)return"= 0,00%";return(p>0?"▲ +":"▼ ")+br(p,2)+"%"}
function kpis(){var r=D.resumo||{},c=limpa("kpis"),t=(D.tickets||[]).slice().sort(function(a,b){return a-b}),med=t.length?(t.length%2?t[(t.length-1)/2]:(t[t.length/2-1]+t[t.length/2])/2):0,comp="Comparado com "+dt(D.iniAnt)+" a "+dt(D.fimAnt)+".",ds=D.dias||[],
inteiro=function(v){return br(Math.round(v))},duas=function(v){return br(v,2)};
[["Ticket Médio",tk(r.vl,r.qtd),rs,comparar(tk(r.vl,r.qtd),tk(r.vlAnt,r.qtdAnt)),"anterior "+rs(tk(r.vlAnt,r.qtdAnt)),"Faturamento dividido pelo número de atendimentos. "+comp,"destaque",ds.map(function(x){return tk(x.v,x.q)})],
["Faturamento",r.vl,rs,comparar(r.vl,r.vlAnt),"anterior "+rs(r.vlAnt),"Soma das vendas finalizadas. "+comp,"verde",ds.map(function(x){return x.v})],
["Atendimentos",r.qtd,inteiro,comparar(r.qtd,r.qtdAnt),"anterior "+br(r.qtdAnt),"Vendas finalizadas no período. "+comp,"violeta",ds.map(function(x){return x.q})],
["Itens por Atendimento",tk(r.itens,r.qtd),duas,comparar(tk(r.itens,r.qtd),tk(r.itensAnt,r.qtdAnt)),"anterior "+br(tk(r.itensAnt,r.qtdAnt),2),"Quantidade de itens dividida pelo número de atendimentos. "+comp,"ambar",null],
["Ticket Mediano",med,rs,"","metade das vendas abaixo disso","Valor do meio da fila. Bem abaixo da média significa poucas vendas grandes puxando o ticket médio para cima.","azul",null]].forEach(function(x){
var b=el("div","kpi");b.title=x[5];b.style.borderTopColor=cor(x[6]);b.appendChild(el("div","sub",x[0]));var v=el("div","v");b.appendChild(v);if(x[3])b.appendChild(el("div","",x[3]));b.appendChild(el("div","sub",x[4]));
if(x[7]&&x[7].length>=2)tendencia(b,x[7],cor(x[6]));c.appendChild(b);contar(v,Number(x[1]||0),x[2])})}
/* small trend line of the period's days, scaled between its own lowest and highest day */
function tendencia(b,s,corLinha){var W=120,H=28,lo=Math.min.apply(null,s),hi=Math.max.apply(null,s),amp=hi-lo||1,g=sv("svg",{viewBox:"0 0 "+W+" "+H,preserveAspectRatio:"none","class":"tendencia"},b);
sv("polyline",{points:s.map(function(v,i){return(i/(s.length-1)*W).toFixed(1)+","+(H-2-(v-lo)/amp*(H-4)).toFixed(1)}).join(" "),fill:"none",stroke:corLinha,"stroke-width":1.5,"vector-effect":"non-scaling-stroke"},g)}
/* the final value is written first: a page that never paints still shows it */
function movimentoPermitido(){return!(window.matchMedia&&window.matchMedia("(prefers-reduced-motion: reduce)").matches)}
function contar(e,valor,fmt){e.textContent=fmt(valor);if(!(valor>0)||!movimentoPermitido()||document.visibilityState!=="visible")return;var t0=null;e.setAttribute("data-contando","1");
function passo(agora){if(t0===null)t0=agora;var p=Math.min(1,(agora-t0)/620),q=1-Math.pow(1-p,3);e.textContent=fmt(valor*q);if(p<1)requestAnimationFrame(passo);else{e.textContent=fmt(valor);e.removeAttribute("data-contando")}}
requestAnimationFrame(passo)}
var SVG="http://www.w3.org/2000/svg",cores={};
function cor(n){if(!(n in cores))cores[n]=getComputedStyle(document.documentElement).getPropertyValue("--"+n).trim();return cores[n]}
function sv(t,a,pai){var e=document.createElementNS(SVG,t);for(var k in a)e.setAttribute(k,a[k]);if(pai)pai.appendChild(e);return e}
function dica(e,t){var x=document.createElementNS(SVG,"title");x.textContent=t;e.appendChild(x)}
function curto(v){v=Number(v||0);var a=Math.abs(v),s=v<0?"-":"";if(a>=1e6)return s+"R$ "+br(a/1e6,1)+" mi";if(a>=1e3)return s+"R$ "+br(a/1e3,1)+" mil";return s+"R$ "+br(a,0)}
function passo(x){if(!(x>0))return 1;var e=Math.pow(10,Math.floor(Math.log10(x)));var m=[1,2,2.5,5,10];for(var i=0;i<m.length;i++)if(m[i]*e>=x*(1-1e-12))return m[i]*e;return 10*e}
function topo(max){if(!(max>0))return{t:1,p:0.25};var p=passo(max/4);return{t:Math.ceil(max/p-1e-9)*p,p:p}}
/* bars on the left axis, the ticket as a line on the right one */
function combo(c,cols,o){var W=1200,H=o.altura,ml=62,mr=62,mt=22,mb=34,w=W-ml-mr,h=H-mt-mb,n=cols.length,cw=w/n;
var e=topo(Math.max.apply(null,cols.map(function(x){return x.barra}))),tks=cols.filter(function(x){return x.q>0}).map(function(x){return x.v/x.q}),d=topo(Math.max.apply(null,tks.concat([0])));
var g=sv("svg",{viewBox:"0 0 "+W+" "+H,"class":"grafico"},c);
for(var s=0;s<=e.t+1e-9;s+=e.p){var y=mt+h-h*s/e.t;sv("line",{x1:ml,x2:ml+w,y1:y,y2:y,stroke:cor("borda"),"stroke-dasharray":"3 3"},g);sv("text",{x:ml-6,y:y+4,"text-anchor":"end"},g).textContent=o.eixo(s)}
for(var s2=0;s2<=d.t+1e-9;s2+=d.p)sv("text",{x:ml+w+6,y:mt+h-h*s2/d.t+4},g).textContent=curto(s2);
var ref=o.referencia;if(ref>0&&ref<=d.t){var yr=mt+h-h*ref/d.t;sv("line",{x1:ml,x2:ml+w,y1:yr,y2:yr,stroke:cor("ambar"),"stroke-dasharray":"6 4","class":"referencia"},g)}
var larg=Math.max(3,Math.min(cw*0.62,o.barraMax)),cx=c.clientWidth||20*58,cada=Math.ceil(n/(cx/58)),pts=[];
cols.forEach(function(x,i){var x0=ml+i*cw,bh=Math.max(2,x.barra/e.t*h),a=sv("g",{"class":"coluna"},g);sv("rect",{x:x0,y:mt,width:cw,height:h,fill:"transparent"},a);
sv("rect",{x:x0+(cw-larg)/2,y:mt+h-bh,width:larg,height:bh,fill:cor(o.cor),"class":"barra"},a);dica(a,x.dica);if(i%cada===0)sv("text",{x:x0+cw/2,y:H-mb+16,"text-anchor":"middle"},g).textContent=x.rot;
pts.push(x.q>0?{x:x0+cw/2,y:mt+h-h*(x.v/x.q)/d.t,q:x.q}:null)});
var trecho=[];function fecha(){if(trecho.length>1){var p="M"+trecho[0].x.toFixed(1)+" "+trecho[0].y.toFixed(1);for(var k=1;k<trecho.length;k++){var a=trecho[k-1],b=trecho[k],m=(a.x+b.x)/2;p+=" C"+m.toFixed(1)+" "+a.y.toFixed(1)+" "+m.toFixed(1)+" "+b.y.toFixed(1)+" "+b.x.toFixed(1)+" "+b.y.toFixed(1)}
sv("path",{d:p,fill:"none",stroke:cor("destaque"),"stroke-width":2.5,"class":"linha-ticket"},g)}trecho=[]}
pts.forEach(function(p){if(p)trecho.push(p);else fecha()});fecha();
pts.forEach(function(p){if(!p)return;var cheio=p.q>=3;sv("circle",{cx:p.x,cy:p.y,r:cheio?4:3,fill:cheio?cor("destaque"):cor("card"),stroke:cor("destaque"),"stroke-width":1.5,"class":cheio?"ponto cheio":"ponto vazado"},g)})}
function hh(i){return(i<10?"0":"")+i+"h"}
function horas(){var c=limpa("horas"),h=D.horas||[],r=D.resumo||{};if(!h.length){vazioGrafico(c,"Nenhuma venda com horário registrado no período.");return}var ini=Math.max(0,h[0].h-1),fim=Math.min(23,h[h.length-1].h+1),cols=[];
for(var i=ini;i<=fim;i++){var x=h.filter(function(y){return y.h===i})[0]||{q:0,v:0};cols.push({rot:hh(i),q:x.q,v:x.v,barra:x.q,dica:hh(i)+" às "+hh((i+1)%24)+"\nTicket médio "+(x.q?rs(tk(x.v,x.q)):"—")+"\nAtendimentos "+x.q+"\nFaturamento "+rs(x.v)+"\n% do período "+br(r.vl?x.v/r.vl*100:0,2)+"%"})}
combo(c,cols,{altura:330,barraMax:34,cor:"violeta",referencia:tk(r.vl,r.qtd),eixo:function(v){return br(v,0)}});
var l=el("div","sub","Atendimentos (eixo à esquerda)  ·  Ticket médio (eixo à direita)  ·  média "+rs(tk(r.vl,r.qtd))+"  ·  Menos de 3 atendimentos na hora — ticket pouco confiável");c.appendChild(l);destaquesHora(c,h)}
/* ties keep the earliest hour */
function melhor(h,valor,aceita){var m=null;h.forEach(function(x){if(aceita&&!aceita(x))return;if(!m||valor(x)>valor(m))m=x});return m}
function destaquesHora(c,h){var mov=melhor(h,function(x){return x.q}),tick=melhor(h,function(x){return tk(x.v,x.q)},function(x){return x.q>=3})||mov,fat=melhor(h,function(x){return x.v}),d=el("div","destaques");d.id="destaquesHora";
[["Hora de maior movimento",hh(mov.h),mov.q+" atendimentos"],["Hora de maior ticket",hh(tick.h),rs(tk(tick.v,tick.q))],["Hora que mais fatura",hh(fat.h),rs(fat.v)]].forEach(function(x){var b=el("div","destaque");b.appendChild(el("div","sub",x[0]));b.appendChild(el("b","",x[1]));b.appendChild(el("span",""," · "+x[2]));d.appendChild(b)});
if(tick.h!==mov.h){var b=el("div","destaque");b.appendChild(el("div","sub","Leitura"));b.appendChild(el("span","","Movimento em "+hh(mov.h)+", dinheiro em "+hh(tick.h)));d.appendChild(b)}c.appendChild(d)}
var metricaMapa="q";
function valorMapa(x,m){return m==="q"?x.q:m==="v"?x.v:tk(x.v,x.q)}
function rgb(c){c=c.replace("#","");if(c.length===3)c=c.replace(/(.)/g,"$1$1");return[0,2,4].map(function(i){return parseInt(c.substr(i,2),16)})}
function mistura(a,b,t){var x=rgb(a),y=rgb(b);return"rgb("+x.map(function(v,i){return Math.round(v+(y[i]-v)*t)}).join(",")+")"}
/* grid of the weekdays (Sunday first) by the hours present; the colour runs on the square root so the quiet hours still show */
function mapa(){var c=limpa("mapa"),m=D.mapa||[];if(!m.length){vazio(c,"Sem movimento no período.");return}
var bt=el("div","metricas");[["q","Atendimentos"],["v","Faturamento"],["t","Ticket"]].forEach(function(x){var b=el("button","metrica"+(metricaMapa===x[0]?" on":""),x[1]);b.setAttribute("data-m",x[0]);b.onclick=function(){metricaMapa=x[0];mapa()};bt.appendChild(b)});c.appendChild(bt);
var hs=m.map(function(x){return x.h}),h0=Math.min.apply(null,hs),h1=Math.max.apply(null,hs),nh=h1-h0+1,max=Math.max.apply(null,m.map(function(x){return valorMapa(x,metricaMapa)})),
W=1000,ml=34,gap=3,ch=26,mt=18,cw=(W-ml)/nh,ge=mt+7*(ch+gap)+8,H=ge+30,cada=Math.ceil(nh/12),g=sv("svg",{viewBox:"0 0 "+W+" "+H,"class":"grafico",id:"mapaSvg"},c);
for(var h=h0;h<=h1;h++)if((h-h0)%cada===0)sv("text",{x:ml+(h-h0)*cw+(cw-gap)/2,y:12,"text-anchor":"middle","class":"hora"},g).textContent=hh(h);
for(var d=0;d<7;d++){sv("text",{x:0,y:mt+d*(ch+gap)+17,"class":"dia"},g).textContent=dias[d];
for(h=h0;h<=h1;h++){var x=m.filter(function(y){return y.d===d&&y.h===h})[0],v=x?valorMapa(x,metricaMapa):0,q=sv("rect",{x:ml+(h-h0)*cw,y:mt+d*(ch+gap),width:Math.max(1,cw-gap),height:ch,rx:4,ry:4,"class":"celula","data-d":d,"data-h":h},g);
if(v>0){var t=Math.sqrt(v/max);q.setAttribute("fill",mistura(cor("calor-a"),cor("calor-b"),t));q.setAttribute("fill-opacity",(0.16+0.84*t).toFixed(3))}else q.setAttribute("fill",cor("celula-vazia"));
dica(q,dias[d]+", "+hh(h)+"\nAtendimentos "+(x?x.q:0)+"\nFaturamento "+rs(x?x.v:0)+"\nTicket médio "+(x&&x.q?rs(tk(x.v,x.q)):"—"))}}
var gr=sv("linearGradient",{id:"escalaCalor"},sv("defs",{},g));sv("stop",{offset:"0","stop-color":cor("calor-a"),"stop-opacity":0.16},gr);sv("stop",{offset:"1","stop-color":cor("calor-b"),"stop-opacity":1},gr);
sv("text",{x:ml,y:ge+14,"text-anchor":"end","class":"escala"},g).textContent="0";sv("rect",{x:ml+6,y:ge+4,width:240,height:12,rx:3,fill:"url(#escalaCalor)","class":"escala"},g);
sv("text",{x:ml+252,y:ge+14,"class":"escala"},g).textContent=metricaMapa==="q"?br(max):rs(max)}
function semana(){var c=limpa("semana"),s=D.semana||[];if(!s.some(function(x){return x.v>0})){vazio(c,"Sem movimento no período.");return}var max=Math.max.apply(null,s.map(function(x){return tk(x.v,x.q)}))||1;
for(var d=0;d<7;d++){var x=s.filter(function(y){return y.d===d})[0]||{q:0,v:0},l=el("div","linha");l.appendChild(el("div","",dias[d]+(x.q?"":" · sem venda")+" · "+(x.q?rs(tk(x.v,x.q)):"—")));var b=el("div","barra"),i=el("i");i.style.width=tk(x.v,x.q)/max*100+"%";b.appendChild(i);l.appendChild(b);l.appendChild(el("div","sub",x.q+" atendimentos · "+rs(x.v)));c.appendChild(l)}}
function diasCard(){var c=limpa("dias"),d=D.dias||[],r=D.resumo||{};if(!d.length){vazioGrafico(c,"Sem movimento no período.");return}
combo(c,d.map(function(x){var wd=new Date(x.d+"T12:00:00").getDay();return{rot:dt(x.d).substr(0,5),q:x.q,v:x.v,barra:x.v,dica:dt(x.d)+" · "+dias[wd]+"\nFaturamento "+rs(x.v)+"\nAtendimentos "+x.q+"\nTicket médio "+(x.q?rs(tk(x.v,x.q)):"—")}}),{altura:300,barraMax:26,cor:"verde",referencia:tk(r.vl,r.qtd),eixo:curto})}
function pct(t,p){var i=(t.length-1)*p,a=Math.floor(i);return t[a]+(t[Math.min(a+1,t.length-1)]-t[a])*(i-a)}
function dist(){var c=limpa("dist"),t=(D.tickets||[]).slice().sort(function(a,b){return a-b}),r=D.resumo||{};if(t.length<2){vazio(c,"Vendas insuficientes para a curva.");return}
var p95=pct(t,0.95),maior=t[t.length-1],top=p95>0?p95:maior,b=Math.min(22,Math.max(8,Math.round(Math.sqrt(t.length)))),st=passo(top/b),nb=Math.ceil(top/st-1e-9)+1,cont=[];for(var i=0;i<nb;i++)cont.push(0);
t.forEach(function(v){cont[Math.min(nb-1,Math.max(0,Math.floor(v/st)))]++});
var W=1000,H=210,ml=40,mr=10,mt=38,mb=26,w=W-ml-mr,h=H-mt-mb,cw=w/nb,e=topo3(Math.max.apply(null,cont)),g=sv("svg",{viewBox:"0 0 "+W+" "+H,"class":"grafico",id:"histograma"},c);
for(var s=0;s<=e.t+1e-9;s+=e.p){var y=mt+h-h*s/e.t;sv("line",{x1:ml,x2:ml+w,y1:y,y2:y,stroke:cor("borda"),"stroke-dasharray":"3 3"},g);sv("text",{x:ml-6,y:y+4,"text-anchor":"end"},g).textContent=br(s,0)}
var cada=Math.ceil((nb+1)/8);cont.forEach(function(q,i){var x0=ml+i*cw,bh=q/e.t*h,a=sv("g",{"class":"faixa"},g);sv("rect",{x:x0,y:mt,width:cw,height:h,fill:"transparent"},a);
sv("rect",{x:x0+cw*0.12,y:mt+h-bh,width:cw*0.76,height:bh,fill:cor("destaque"),"class":"barra"},a);
dica(a,(i===nb-1?curto(i*st)+" ou mais":curto(i*st)+" a "+curto((i+1)*st))+"\nVendas "+q+"\n% do total "+br(q/t.length*100,2)+"%");if(i%cada===0)sv("text",{x:x0,y:H-mb+16},g).textContent=curto(i*st)});
var med=pct(t,0.5),media=tk(r.vl,r.qtd);[[med,"mediana ",0],[media,"média ",1]].forEach(function(m){if(!(m[0]>=0&&m[0]<=nb*st))return;var x=ml+m[0]/st*cw,y=4+m[2]*16;
sv("line",{x1:x,x2:x,y1:y+12,y2:mt+h,stroke:m[2]?cor("ambar"):cor("texto"),"stroke-dasharray":"4 3","class":"marcador"},g);var a=x>ml+w-70?"end":x<ml+70?"start":"middle";sv("text",{x:x,y:y+10,"text-anchor":a,"class":"marcador"},g).textContent=m[1]+rs(m[0])});
c.appendChild(el("div","sub","25% das vendas até "+rs(pct(t,0.25))+"  ·  75% até "+rs(pct(t,0.75))+(p95<maior?"  ·  vendas acima de "+rs(p95)+" agrupadas na última barra":"")))}
function topo3(max){if(!(max>0))return{t:1,p:1};var p=passo(max/3);return{t:Math.ceil(max/p-1e-9)*p,p:p}}
function formas(){var f=D.formas||[],tot=f.reduce(function(a,x){return a+x.v},0);if(!(tot>0)){vazio(limpa("formas"),"Sem pagamentos lançados no período.");return}lista("formas",f,"",function(x){return br(x.v/tot*100,2)+"% · ticket "+rs(tk(x.v,x.q))})}
var nomesCanal={PDV:"PDV / Balcão",PVENDA:"Pré-venda",DELIVERY:"Delivery",RESTAURANTE:"Mesas / Comanda",ECF:"ECF",ONLINE:"Loja online"};
function canais(){var cs=(D.canais||[]).map(function(x){return{n:nomesCanal[String(x.n).toUpperCase()]||x.n,q:x.q,v:x.v}}),tot=cs.reduce(function(a,x){return a+x.v},0);lista("canais",cs,"Sem movimento no período.",function(x){return x.q+" atendimentos · "+rs(x.v)+" · "+br(tot?x.v/tot*100:0,2)+"% do faturamento"})}
function aplicarDados(d){D=d||{};document.body.classList.remove("carregando");document.getElementById("carregando").className="oculto";var r=D.resumo||{};
document.getElementById("emp").textContent=D.empresa||"";document.getElementById("per").textContent=dt(D.ini)+"   a   "+dt(D.fim);document.getElementById("di").value=D.ini||"";document.getElementById("df").value=D.fim||"";
Array.prototype.forEach.call(document.querySelectorAll(".preset"),function(b){b.classList.toggle("on",b.getAttribute("data-p")===D.preset)});
var g="Gerado em "+D.geradoEm+"  ·  "+br(r.qtd)+" venda(s) finalizada(s) em "+br(r.dias)+" dia(s) com movimento";if(r.desc>0)g+="  ·  "+rs(r.desc)+" concedidos em desconto";if(r.canc>0)g+="  ·  "+r.canc+" cancelada(s), fora da conta";if(r.semHora>0)g+="  ·  "+r.semHora+" sem horário gravado";document.getElementById("gerado").textContent=g;
kpis();horas();mapa();semana();diasCard();dist();formas();canais();
lista("produtos",D.produtos||[],"Nenhum item vendido no período.",function(x){return br(x.q,3)+" un  ·  presente em "+x.nv+" de "+r.qtd+" atendimentos ("+br(r.qtd?x.nv/r.qtd*100:0,2)+"%)"});
lista("vendedores",D.vendedores||[],"Sem vendedor identificado nas vendas.",function(x){return x.q+" atendimentos  ·  ticket médio "+rs(tk(x.v,x.q))})}
Array.prototype.forEach.call(document.querySelectorAll(".preset"),function(b){b.onclick=function(){Array.prototype.forEach.call(document.querySelectorAll(".preset"),function(x){x.classList.remove("on")});b.classList.add("on");var p=b.getAttribute("data-p");
if(p==="livre"){document.getElementById("livre").style.display="";document.getElementById("di").focus();return}pedir({acao:"periodo",preset:p,ini:"",fim:""})}});
document.getElementById("aplicar").onclick=function(){var a=document.getElementById("di"),b=document.getElementById("df");if(!a.value||!b.value)return;if(a.value>b.value){var t=a.value;a.value=b.value;b.value=t}pedir({acao:"periodo",preset:"livre",ini:a.value,fim:b.value})};
function atualizar(){pedir({acao:"atualizar"})}function sair(){enviar({acao:"sair"})}
document.getElementById("atualizar").onclick=atualizar;document.getElementById("imprimir").onclick=function(){window.print()};document.getElementById("sair").onclick=sair;
document.getElementById("tema").onclick=function(){var r=document.documentElement,t=r.getAttribute("data-tema")==="escuro"?"claro":"escuro";r.setAttribute("data-tema",t);try{localStorage.setItem("dashTema",t)}catch(e){}cores={};if(D.resumo)aplicarDados(D)};
document.addEventListener("keydown",function(e){if(e.key==="F5"){e.preventDefault();atualizar()}else if(e.key==="F8"){e.preventDefault();window.print()}else if(e.key==="Escape"){e.preventDefault();sair()}});
var redesenho;window.addEventListener("resize",function(){clearTimeout(redesenho);redesenho=setTimeout(function(){if(D.resumo){horas();mapa();diasCard();dist()}},180)});
if(window.__DADOS__)aplicarDados(window.__DADOS__);
</script></body></html>
)HTML";

QString PaginaDashboard() { return ComEntradaDosPaineis(QString::fromUtf8(kPagina)); }
